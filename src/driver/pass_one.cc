// The structure check of definition files.
#include "driver/pass_one.h"

#include <cstring>

#include "deffile/ascii.h"
#include "deffile/conditional_filter.h"
#include "deffile/line_reader.h"
#include "deffile/tokenizer.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/number_rule.h"

namespace mrnx::driver {
namespace {

using deffile::equalsIgnoreCase;

// What each data line needs: its token-count test and the subentry kinds it may stand in.
enum class CountRule { kNone, kExactly2, kAtLeast2, kExactly3 };
enum class Allowed { kStrings, kRawData, kRecords };

struct DataCommand {
  const char* name;
  CountRule count;
  Allowed allowed;
};

constexpr DataCommand kDataCommands[] = {
    {"STRING", CountRule::kExactly2, Allowed::kStrings},
    {"DB", CountRule::kAtLeast2, Allowed::kRawData},
    {"DW", CountRule::kAtLeast2, Allowed::kRawData},
    {"DD", CountRule::kAtLeast2, Allowed::kRawData},
    {"DDU", CountRule::kAtLeast2, Allowed::kRawData},
    {"STRFILE", CountRule::kExactly2, Allowed::kStrings},
    {"FORMAT", CountRule::kNone, Allowed::kRecords},
    {"DEFINE", CountRule::kExactly3, Allowed::kRecords},
    {"DATA", CountRule::kNone, Allowed::kRecords},
};

bool countFits(CountRule rule, int count) {
  switch (rule) {
    case CountRule::kExactly2: return count == 2;
    case CountRule::kAtLeast2: return count >= 2;
    case CountRule::kExactly3: return count == 3;
    case CountRule::kNone: return true;
  }
  return true;
}

bool allows(Allowed allowed, SubentryType type) {
  switch (allowed) {
    case Allowed::kStrings: return holdsStrings(type);
    case Allowed::kRawData: return holdsRawData(type);
    case Allowed::kRecords: return holdsRecords(type);
  }
  return false;
}

class PassOne {
 public:
  PassOne(bool compression, Skeleton* skeleton, std::ostream& out)
      : compression_(compression), skeleton_(skeleton), out_(out) {}

  // Handles one significant line; `raw` is the line as read, before tokenizing.
  void handle(char** tokens, int count, const char* raw);
  bool faulty() const { return faulty_; }
  void setLine(long long line) { line_ = line; }

 private:
  void fault(const char* format, const char* text = nullptr) {
    say(out_, format, line_, text);
    faulty_ = true;
  }
  void invalid(const char* command, const char* raw) {
    say(out_, kInvalidLine, line_, command, raw);
    faulty_ = true;
  }
  void handleData(const DataCommand& command, int count, const char* raw);

  bool compression_;
  Skeleton* skeleton_;
  std::ostream& out_;
  EntryRecord* entry_ = nullptr;
  SubentryRecord* subentry_ = nullptr;
  long long formatCount_ = 0;
  long long line_ = 0;
  bool faulty_ = false;
};

void PassOne::handle(char** tokens, int count, const char* raw) {
  const char* command = tokens[0];
  if (equalsIgnoreCase(command, "VERSION")) {
    if (count != 2) return invalid("VERSION", raw);
    skeleton_->version = parseDecimal(tokens[1]);
  } else if (equalsIgnoreCase(command, "ENTRY")) {
    if (count != 1) return invalid("ENTRY", raw);
    entry_ = &skeleton_->entries.append();
  } else if (equalsIgnoreCase(command, "ENDENT")) {
    if (count != 1) return invalid("ENDENT", raw);
    if (subentry_ != nullptr) return fault(kEndentWithOpenSubentry);
    if (entry_ == nullptr) return fault(kEndentWithoutEntry);
    entry_ = nullptr;
  } else if (equalsIgnoreCase(command, "SUBENTRY")) {
    if (entry_ == nullptr) return fault(kSubentryWithoutEntry);
    if (count < 2) return invalid("SUBENTRY", raw);
    subentry_ = &entry_->subentries.append();
    subentry_->type = subentryTypeFromKeyword(tokens[1], compression_);
    if (subentry_->type == SubentryType::kInvalid) fault(kInvalidSubentryType, tokens[1]);
  } else if (equalsIgnoreCase(command, "ENDSUB")) {
    if (count != 1) return invalid("ENDSUB", raw);
    if (subentry_ == nullptr) return fault(kEndsubWithoutSubentry);
    subentry_ = nullptr;
    formatCount_ = 0;
  } else {
    for (const DataCommand& data : kDataCommands) {
      if (equalsIgnoreCase(command, data.name)) return handleData(data, count, raw);
    }
    fault(kUnknownCommand, command);
  }
}

void PassOne::handleData(const DataCommand& command, int count, const char* raw) {
  if (!countFits(command.count, count)) return invalid(command.name, raw);
  if (subentry_ == nullptr) {
    say(out_, kWithoutSubentry, line_, command.name);
    faulty_ = true;
    return;
  }
  if (!allows(command.allowed, subentry_->type)) {
    say(out_, kNotInProperSubentry, line_, command.name);
    faulty_ = true;
    return;
  }
  if (std::strcmp(command.name, "FORMAT") == 0) {
    if (++formatCount_ > 1) fault(kSecondFormat);
  } else if (std::strcmp(command.name, "DATA") == 0) {
    if (formatCount_ == 0) fault(kDataBeforeFormat);
  }
}

}  // namespace

int runPassOne(std::string_view text, bool compression, const deffile::SymbolList& symbols,
               Skeleton* skeleton, std::ostream& out) {
  out << kPassOne;
  PassOne pass(compression, skeleton, out);
  deffile::LineReader reader(text);
  char line[deffile::kLineBufferSize];
  char raw[deffile::kLineBufferSize];
  char* tokens[deffile::kMaxTokens];
  long long lineNumber = 0;
  for (std::size_t n; (n = reader.readLine(line, sizeof line)) > 0;) {
    pass.setLine(++lineNumber);
    if (n == sizeof line - 1 && line[n - 1] != '\n') {
      say(out, kLineTooLong, lineNumber);
      return kExitStructure;
    }
    if (char* end = std::strchr(line, '\n')) *end = '\0';
    std::strcpy(raw, line);
    int count = deffile::tokenizeLine(tokens, line);
    if (count == 0 || tokens[0][0] == ';') continue;
    if (!deffile::filterConditional(tokens, &count, symbols)) continue;
    pass.handle(tokens, count, raw);
  }
  return pass.faulty() ? kExitStructure : kExitOk;
}

}  // namespace mrnx::driver
