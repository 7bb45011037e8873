// The definition writer. Every entry becomes ENTRY ... ENDENT and every subentry SUBENTRY
// with the keyword of its written code; a byte block becomes DB lines of 16 values, as a
// FORMATTED subentry cannot be told from RAWDATA and RAWDATA gives the same bytes. Strings
// too long for a STRING line go to included files named eN_K_I.txt, one file per run of
// such strings.
#include "tool/definition_writer.h"

#include <cstdio>
#include <string_view>

#include "reader/type_codes.h"
#include "tool/string_encoding.h"

namespace mrnx::tool {
namespace {

constexpr std::size_t kBytesPerDbLine = 16;
// With a spill, the text is handed on whenever it grows past this.
constexpr std::size_t kSpillAt = 1 << 20;

void writeBytes(const std::vector<std::uint8_t>& bytes, std::string* out) {
  for (std::size_t i = 0; i < bytes.size(); i += kBytesPerDbLine) {
    *out += "DB";
    for (std::size_t j = i; j < bytes.size() && j < i + kBytesPerDbLine; ++j) {
      char value[8];
      std::snprintf(value, sizeof value, " 0x%02X", bytes[j]);
      *out += value;
    }
    *out += '\n';
  }
}

class StringsWriter {
 public:
  StringsWriter(const reader::Subentry& sub, Definition* definition,
                std::vector<std::string>* problems)
      : sub_(sub), definition_(definition), problems_(problems) {}

  void write(const std::vector<std::uint8_t>& bytes) {
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t number = 0;
    while (!rest.empty()) {
      ++number;
      std::size_t zero = rest.find('\0');
      if (zero == std::string_view::npos) {
        problem(number, "the string sequence does not end in a zero byte");
        return;
      }
      add(number, rest.substr(0, zero));
      rest = rest.substr(zero + 1);
    }
    closeInclude();
  }

 private:
  void problem(std::size_t number, const std::string& why) {
    std::string message = "entry ";
    message += std::to_string(sub_.entry);
    message += ':';
    message += std::to_string(sub_.index);
    message += " string ";
    message += std::to_string(number);
    message += ": ";
    message += why;
    problems_->push_back(std::move(message));
  }

  void add(std::size_t number, std::string_view text) {
    EncodedString encoded = encodeString(text);
    switch (encoded.placement) {
      case StringPlacement::kLine:
        closeInclude();
        definition_->text += encoded.text + "\n";
        break;
      case StringPlacement::kInclude:
      case StringPlacement::kIncludeLast:
        if (!includeOpen_) {
          std::string name = "e";
          name += std::to_string(sub_.entry);
          name += '_';
          name += std::to_string(sub_.index);
          name += '_';
          name += std::to_string(++includeCount_);
          name += ".txt";
          definition_->includes.push_back({name, ""});
          includeOpen_ = true;
          includeIndex_ = definition_->includes.size() - 1;
          definition_->text += "STRFILE ";
          definition_->text += name;
          definition_->text += '\n';
        }
        definition_->includes[includeIndex_].text += encoded.text;
        if (encoded.placement == StringPlacement::kIncludeLast) closeInclude();
        break;
      case StringPlacement::kImpossible:
        closeInclude();
        problem(number, encoded.text);
        break;
    }
  }

  void closeInclude() { includeOpen_ = false; }

  const reader::Subentry& sub_;
  Definition* definition_;
  std::vector<std::string>* problems_;
  bool includeOpen_ = false;      // the last included file takes the next long string
  std::size_t includeIndex_ = 0;  // that file, in definition_->includes
  std::size_t includeCount_ = 0;
};

}  // namespace

bool writeDefinition(const reader::DataFile& file, Definition* definition,
                     std::vector<std::string>* problems) {
  std::function<void(std::string_view)> spill = std::move(definition->spill);
  *definition = Definition();
  definition->spill = std::move(spill);
  const std::size_t before = problems->size();
  std::string& text = definition->text;
  text += "; Written by mrnxtool decompile. Compile with mrnxc in this folder.\n";
  text += "VERSION ";
  text += std::to_string(file.version());
  text += '\n';
  std::vector<std::uint8_t> bytes;
  for (const reader::Entry& entry : file.entries()) {
    text += "ENTRY\n";
    for (const reader::Subentry& sub : entry.subentries) {
      text += "SUBENTRY ";
      text += reader::kindName(sub.typeCode);
      text += '\n';
      std::string error;
      if (!file.decodedPayload(sub, &bytes, &error)) {
        problems->push_back(error);
      } else if (reader::holdsStrings(sub.typeCode)) {
        StringsWriter(sub, definition, problems).write(bytes);
      } else {
        writeBytes(bytes, &text);
      }
      text += "ENDSUB\n";
    }
    text += "ENDENT\n";
    if (definition->spill && text.size() >= kSpillAt) {
      definition->spill(text);
      text.clear();
    }
  }
  if (definition->spill) {
    definition->spill(text);
    std::string().swap(text);
  }
  return problems->size() == before;
}

}  // namespace mrnx::tool
