// The structure check of definition files.
#include "driver/pass_one.h"

#include "deffile/commands.h"
#include "deffile/line_preparer.h"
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

  // Handles one taken line.
  void handle(const deffile::LinePreparer& line);
  bool faulty() const { return faulty_; }

 private:
  void fault(const char* format, const char* text = nullptr) {
    say(out_, format, line_, text);
    faulty_ = true;
  }
  void invalid(const char* command) {
    say(out_, kInvalidLine, line_, command, static_cast<int>(raw_.size()), raw_.data());
    faulty_ = true;
  }
  void handleData(Command command, int count);

  bool compression_;
  Skeleton* skeleton_;
  std::ostream& out_;
  EntryRecord* entry_ = nullptr;
  SubentryRecord* subentry_ = nullptr;
  long long formatCount_ = 0;
  long long line_ = 0;
  std::string_view raw_;  // the line in progress as read, for the messages that quote it
  bool faulty_ = false;
};

void PassOne::handle(const deffile::LinePreparer& line) {
  line_ = line.number();
  raw_ = line.text();
  const int count = line.count();
  const Command command = line.command();
  switch (command) {
    case Command::kVersion:
      if (count != 2) return invalid("VERSION");
      skeleton_->version = parseDecimal(line.token(1));
      return;
    case Command::kEntry:
      if (count != 1) return invalid("ENTRY");
      entry_ = &skeleton_->entries.append();
      return;
    case Command::kEndent:
      if (count != 1) return invalid("ENDENT");
      if (subentry_ != nullptr) return fault(kEndentWithOpenSubentry);
      if (entry_ == nullptr) return fault(kEndentWithoutEntry);
      entry_ = nullptr;
      return;
    case Command::kSubentry:
      if (entry_ == nullptr) return fault(kSubentryWithoutEntry);
      if (count < 2) return invalid("SUBENTRY");
      subentry_ = &entry_->subentries.append();
      subentry_->type = subentryTypeFromKeyword(line.token(1), compression_);
      if (subentry_->type == SubentryType::kInvalid) fault(kInvalidSubentryType, line.token(1));
      return;
    case Command::kEndsub:
      if (count != 1) return invalid("ENDSUB");
      if (subentry_ == nullptr) return fault(kEndsubWithoutSubentry);
      subentry_ = nullptr;
      formatCount_ = 0;
      return;
    case Command::kUnknown: return fault(kUnknownCommand, line.commandToken());
    default: return handleData(command, count);
  }
}

void PassOne::handleData(Command command, int count) {
  const char* name = deffile::commandName(command);
  if (!countFits(command, count)) return invalid(name);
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
  deffile::LinePreparer lines(text, symbols);
  while (lines.nextTaken()) pass.handle(lines);
  if (lines.kind() == deffile::LineKind::kTooLong) {
    say(out, kLineTooLong, lines.number());
    return kExitStructure;
  }
  return pass.faulty() ? kExitStructure : kExitOk;
}

}  // namespace mrnx::driver
