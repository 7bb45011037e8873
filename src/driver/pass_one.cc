// The structure check of definition files.
#include "driver/pass_one.h"

#include <cstring>

#include "deffile/commands.h"
#include "deffile/conditional_filter.h"
#include "deffile/line_reader.h"
#include "deffile/tokenizer.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/number_rule.h"

namespace mrnx::driver {
namespace {

using deffile::Command;

// What a data line needs: its token-count test and the subentry kinds it may stand in.
bool countFits(Command command, int count) {
  switch (command) {
    case Command::kString:
    case Command::kStrfile: return count == 2;
    case Command::kDb:
    case Command::kDw:
    case Command::kDd:
    case Command::kDdu: return count >= 2;
    case Command::kDefine: return count == 3;
    default: return true;  // FORMAT and DATA take any number of tokens
  }
}

bool allows(Command command, SubentryType type) {
  switch (command) {
    case Command::kString:
    case Command::kStrfile: return holdsStrings(type);
    case Command::kDb:
    case Command::kDw:
    case Command::kDd:
    case Command::kDdu: return holdsRawData(type);
    default: return holdsRecords(type);
  }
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
  void handleData(Command command, int count, const char* raw);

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
  const Command command = deffile::classifyCommand(tokens[0]);
  switch (command) {
    case Command::kVersion:
      if (count != 2) return invalid("VERSION", raw);
      skeleton_->version = parseDecimal(tokens[1]);
      return;
    case Command::kEntry:
      if (count != 1) return invalid("ENTRY", raw);
      entry_ = &skeleton_->entries.append();
      return;
    case Command::kEndent:
      if (count != 1) return invalid("ENDENT", raw);
      if (subentry_ != nullptr) return fault(kEndentWithOpenSubentry);
      if (entry_ == nullptr) return fault(kEndentWithoutEntry);
      entry_ = nullptr;
      return;
    case Command::kSubentry:
      if (entry_ == nullptr) return fault(kSubentryWithoutEntry);
      if (count < 2) return invalid("SUBENTRY", raw);
      subentry_ = &entry_->subentries.append();
      subentry_->type = subentryTypeFromKeyword(tokens[1], compression_);
      if (subentry_->type == SubentryType::kInvalid) fault(kInvalidSubentryType, tokens[1]);
      return;
    case Command::kEndsub:
      if (count != 1) return invalid("ENDSUB", raw);
      if (subentry_ == nullptr) return fault(kEndsubWithoutSubentry);
      subentry_ = nullptr;
      formatCount_ = 0;
      return;
    case Command::kUnknown: return fault(kUnknownCommand, tokens[0]);
    default: return handleData(command, count, raw);
  }
}

void PassOne::handleData(Command command, int count, const char* raw) {
  const char* name = deffile::commandName(command);
  if (!countFits(command, count)) return invalid(name, raw);
  if (subentry_ == nullptr) {
    say(out_, kWithoutSubentry, line_, name);
    faulty_ = true;
    return;
  }
  if (!allows(command, subentry_->type)) {
    say(out_, kNotInProperSubentry, line_, name);
    faulty_ = true;
    return;
  }
  if (command == Command::kFormat) {
    if (++formatCount_ > 1) fault(kSecondFormat);
  } else if (command == Command::kData) {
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
    if (line[n - 1] == '\n') line[--n] = '\0';
    std::memcpy(raw, line, n + 1);
    int count = deffile::tokenizeLine(tokens, line);
    if (count == 0 || tokens[0][0] == ';') continue;
    if (!deffile::filterConditional(tokens, &count, symbols)) continue;
    pass.handle(tokens, count, raw);
  }
  return pass.faulty() ? kExitStructure : kExitOk;
}

}  // namespace mrnx::driver
