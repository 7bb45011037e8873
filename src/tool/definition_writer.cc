// The definition writer. Every entry becomes ENTRY ... ENDENT and every subentry SUBENTRY
// with the keyword of its written code; a byte block becomes DB lines of 16 values, as a
// FORMATTED subentry cannot be told from RAWDATA and RAWDATA gives the same bytes. Strings
// too long for a STRING line go to included files named eN_K_I.txt, one file per run of
// such strings. A compressed payload is decoded piece by piece while the compiler's engine
// codes the pieces again (payload_recoding.h), so only a stream that engine writes is kept.
#include "tool/definition_writer.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "datafile/format.h"
#include "reader/compressed_payload.h"
#include "reader/type_codes.h"
#include "tool/payload_recoding.h"
#include "tool/string_encoding.h"

namespace mrnx::tool {
namespace {

constexpr std::size_t kBytesPerDbLine = 16;
// With a spill, the text is handed on whenever it grows past this.
constexpr std::size_t kSpillAt = 1 << 20;

// "entry N:K", the start of every message about a subentry.
std::string subentryName(const reader::Subentry& sub) {
  return "entry " + std::to_string(sub.entry) + ':' + std::to_string(sub.index);
}

// The definition text as it grows, handed on to the spill in pieces when there is one.
class TextOut {
 public:
  explicit TextOut(Definition* definition) : definition_(definition) {}
  void add(std::string_view text) {
    definition_->text += text;
    if (definition_->spill && definition_->text.size() >= kSpillAt) handOn();
  }
  // The last piece; the text is left empty when there is a spill.
  void close() {
    if (definition_->spill) handOn();
  }
  Definition& definition() { return *definition_; }

 private:
  void handOn() {
    definition_->spill(definition_->text);
    std::string().swap(definition_->text);
  }
  Definition* definition_;
};

// DB lines of 16 values; a line started in one piece is ended by the next.
class BytesWriter {
 public:
  explicit BytesWriter(TextOut& out) : out_(out) {}
  void feed(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) {
      char value[8];
      std::snprintf(value, sizeof value, " 0x%02X", b);
      line_ += value;
      if (++count_ == kBytesPerDbLine) endLine();
    }
  }
  void finish() {
    if (count_ > 0) endLine();
  }

 private:
  void endLine() {
    out_.add("DB" + line_ + "\n");
    line_.clear();
    count_ = 0;
  }
  TextOut& out_;
  std::string line_;
  std::size_t count_ = 0;
};

class StringsWriter {
 public:
  StringsWriter(const reader::Subentry& sub, TextOut& out) : sub_(sub), out_(out) {}

  // Takes the next bytes of the sequence. Only the string being read is kept, and of a
  // string too long for any definition file only its length, so memory stays small however
  // long the payload is. Asks for the bytes alone while such a string is counted, and for
  // nothing more once a string cannot be written back.
  Wanted feed(std::span<const std::uint8_t> chunk) {
    std::string_view rest(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    while (!rest.empty()) {
      const std::size_t zero = rest.find('\0');
      const std::string_view piece = rest.substr(0, zero);
      length_ += piece.size();
      if (length_ <= kMaxIncludeRead) current_ += piece;
      if (zero == std::string_view::npos) break;
      ++number_;
      if (length_ > kMaxIncludeRead) {
        fail(number_, overlongStringReason(length_));
      } else {
        add(number_, current_);
      }
      if (!problem_.empty()) return Wanted::kStop;
      current_.clear();
      length_ = 0;
      rest.remove_prefix(zero + 1);
    }
    return length_ > kMaxIncludeRead ? Wanted::kBytesOnly : Wanted::kMore;
  }

  // After the last bytes: false when a string was refused or the last has no zero byte.
  bool finish() {
    if (problem_.empty() && length_ > 0) {
      fail(number_ + 1, "the string sequence does not end in a zero byte");
    }
    return problem_.empty();
  }
  const std::string& problem() const { return problem_; }

 private:
  void fail(std::size_t number, const std::string& why) {
    problem_ = subentryName(sub_) + " string " + std::to_string(number) + ": " + why;
  }

  void add(std::size_t number, std::string_view text) {
    EncodedString encoded = encodeString(text);
    switch (encoded.placement) {
      case StringPlacement::kLine:
        includeOpen_ = false;
        out_.add(encoded.text + "\n");
        break;
      case StringPlacement::kInclude:
      case StringPlacement::kIncludeLast: {
        std::vector<IncludeFile>& includes = out_.definition().includes;
        if (!includeOpen_) {
          std::string name = "e" + std::to_string(sub_.entry) + '_' + std::to_string(sub_.index) +
                             '_' + std::to_string(++includeCount_) + ".txt";
          out_.add("STRFILE " + name + "\n");
          includes.push_back({std::move(name), ""});
          includeOpen_ = true;
        }
        includes.back().text += encoded.text;
        if (encoded.placement == StringPlacement::kIncludeLast) includeOpen_ = false;
        break;
      }
      case StringPlacement::kImpossible: fail(number, encoded.text); break;
    }
  }

  const reader::Subentry& sub_;
  TextOut& out_;
  bool includeOpen_ = false;  // the last included file takes the next long string
  std::size_t includeCount_ = 0;
  std::size_t number_ = 0;  // strings finished so far
  std::string current_;     // the string being read, while it may still be written back
  std::size_t length_ = 0;  // its length so far
  std::string problem_;
};

class Writer {
 public:
  Writer(const reader::DataFile& file, Definition* definition, std::string* problem)
      : file_(file), out_(definition), problem_(problem) {}

  bool write() {
    out_.add("; Written by mrnxtool decompile. Compile with mrnxc in this folder.\n");
    out_.add("VERSION " + std::to_string(file_.version()) + "\n");
    for (const reader::Entry& entry : file_.entries()) {
      out_.add("ENTRY\n");
      for (const reader::Subentry& sub : entry.subentries) {
        out_.add("SUBENTRY " + std::string(reader::kindName(sub.typeCode)) + "\n");
        if (!writeBody(sub)) return false;
        out_.add("ENDSUB\n");
      }
      out_.add("ENDENT\n");
    }
    out_.close();
    return true;
  }

 private:
  bool writeBody(const reader::Subentry& sub) {
    const std::span<const std::uint8_t> payload = file_.storedPayload(sub);
    StringsWriter strings(sub, out_);
    BytesWriter bytes(out_);
    const bool holdsStrings = reader::holdsStrings(sub.typeCode);
    if (!datafile::isCompressed(sub.typeCode)) {
      if (!holdsStrings) {
        bytes.feed(payload);
        bytes.finish();
        return true;
      }
      (void)strings.feed(payload);
      return strings.finish() || fail(strings.problem());
    }
    // A length no stream of this size reaches is the reader's to report, before decoding.
    if (!reader::plausibleLength(sub.typeCode, sub.uncompressedLength, payload.size() - 4)) {
      return failWithReaderVerdict(sub, 0);
    }
    // The writer the pieces go to, behind one reference: a sink that small is held without
    // an allocation.
    struct Writers {
      StringsWriter* strings;
      BytesWriter* bytes;
    } writers{holdsStrings ? &strings : nullptr, &bytes};
    auto sink = [&writers](std::span<const std::uint8_t> piece) {
      if (writers.strings != nullptr) return writers.strings->feed(piece);
      writers.bytes->feed(piece);
      return Wanted::kMore;
    };
    const Recoding recoding = recodePayload(sub.typeCode, payload, sink);
    if (recoding.stopped) return fail(strings.problem());
    if (!recoding.decoded) return failWithReaderVerdict(sub, 0);
    if (holdsStrings && !strings.finish()) return fail(strings.problem());
    if (!recoding.same) return failWithReaderVerdict(sub, recoding.differsAt);
    bytes.finish();
    return true;
  }

  bool fail(const std::string& problem) {
    *problem_ = problem;
    return false;
  }

  // The reader's message when it finds the payload damaged; else the payload decodes but is
  // not the stream the compiler writes for it, which first differs at `differsAt`.
  bool failWithReaderVerdict(const reader::Subentry& sub, std::size_t differsAt) {
    if (!file_.streamPayload(
            sub, [](std::span<const std::uint8_t>) {}, problem_))
      return false;
    const char* engine = reader::engineFor(sub.typeCode) == reader::Engine::kLzw ? "LZW" : "LZSS";
    return fail(subentryName(sub) + " at offset " +
                std::to_string(sub.payloadOffset() + differsAt) + ": the " + engine +
                " stream differs here from the one mrnxc writes for the same bytes, so no "
                "definition file compiles back to it");
  }

  const reader::DataFile& file_;
  TextOut out_;
  std::string* problem_;
};

}  // namespace

bool writeDefinition(const reader::DataFile& file, Definition* definition, std::string* problem) {
  std::function<void(std::string_view)> spill = std::move(definition->spill);
  *definition = Definition();
  definition->spill = std::move(spill);
  return Writer(file, definition, problem).write();
}

}  // namespace mrnx::tool
