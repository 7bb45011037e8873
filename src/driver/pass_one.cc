// The structure check of definition files.
#include "driver/pass_one.h"

#include "deffile/commands.h"
#include "deffile/line_preparer.h"
#include "driver/diagnostics.h"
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
  PassOne(bool compression, Skeleton* skeleton, DiagnosticSink& sink)
      : compression_(compression), skeleton_(skeleton), sink_(sink) {}

  // Handles one taken line.
  void handle(const deffile::LinePreparer& line);
  bool faulty() const { return faulty_; }

 private:
  // Every fault is located at the line's command token, or at `column` when given.
  void fault(Fault fault, std::string_view text = {}, const char* command = "", int column = 0) {
    Problem problem{fault};
    problem.line = line_->number();
    problem.column = column > 0 ? column : line_->commandColumn() + 1;
    problem.text = text;
    problem.command = command;
    if (subentry_ != nullptr) problem.kind = subentry_->type;
    problem.source = line_;
    sink_.fault(problem);
    faulty_ = true;
  }
  void invalid(const char* command) { fault(Fault::kInvalidLine, line_->text(), command); }
  void handleData(Command command, int count);

  bool compression_;
  Skeleton* skeleton_;
  DiagnosticSink& sink_;
  EntryRecord* entry_ = nullptr;
  SubentryRecord* subentry_ = nullptr;
  long long formatCount_ = 0;
  const deffile::LinePreparer* line_ = nullptr;  // the line in progress
  bool faulty_ = false;
};

void PassOne::handle(const deffile::LinePreparer& line) {
  line_ = &line;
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
      entry_->line = line.number();
      return;
    case Command::kEndent:
      if (count != 1) return invalid("ENDENT");
      if (subentry_ != nullptr) return fault(Fault::kEndentWithOpenSubentry);
      if (entry_ == nullptr) return fault(Fault::kEndentWithoutEntry);
      entry_ = nullptr;
      return;
    case Command::kSubentry:
      if (entry_ == nullptr) return fault(Fault::kSubentryWithoutEntry);
      if (count < 2) return invalid("SUBENTRY");
      subentry_ = &entry_->subentries.append();
      subentry_->type = subentryTypeFromKeyword(line.token(1), compression_);
      subentry_->line = line.number();
      if (subentry_->type == SubentryType::kInvalid) {
        fault(Fault::kInvalidSubentryType, line.token(1), "", line.column(1) + 1);
      } else if (sink_.observing()) {
        sink_.subentryOpened(line, subentry_->type);
      }
      return;
    case Command::kEndsub:
      if (count != 1) return invalid("ENDSUB");
      if (subentry_ == nullptr) return fault(Fault::kEndsubWithoutSubentry);
      subentry_ = nullptr;
      formatCount_ = 0;
      return;
    case Command::kUnknown: return fault(Fault::kUnknownCommand, line.commandToken());
    default: return handleData(command, count);
  }
}

void PassOne::handleData(Command command, int count) {
  const char* name = deffile::commandName(command);
  if (!countFits(command, count)) return invalid(name);
  if (subentry_ == nullptr) return fault(Fault::kWithoutSubentry, {}, name);
  if (!allows(command, subentry_->type)) return fault(Fault::kNotInProperSubentry, {}, name);
  if (command == Command::kFormat) {
    if (++formatCount_ > 1) fault(Fault::kSecondFormat);
  } else if (command == Command::kData) {
    if (formatCount_ == 0) fault(Fault::kDataBeforeFormat);
  }
}

}  // namespace

int runPassOne(std::string_view text, bool compression, const deffile::SymbolList& symbols,
               Skeleton* skeleton, std::ostream& out) {
  MessageSink sink(out);
  return runPassOne(text, compression, symbols, skeleton, out, sink);
}

int runPassOne(std::string_view text, bool compression, const deffile::SymbolList& symbols,
               Skeleton* skeleton, std::ostream& out, DiagnosticSink& sink) {
  out << kPassOne;
  PassOne pass(compression, skeleton, sink);
  deffile::LinePreparer lines(text, symbols);
  for (deffile::LineKind kind; (kind = lines.readLine()) != deffile::LineKind::kEnd;) {
    if (sink.observing()) sink.lineRead(lines);
    if (kind == deffile::LineKind::kTaken) {
      pass.handle(lines);
    } else if (kind == deffile::LineKind::kTooLong) {
      Problem problem{Fault::kLineTooLong};
      problem.line = lines.number();
      problem.column = static_cast<int>(deffile::kLineBufferSize) - 1;
      problem.text = lines.text();
      if (!sink.fault(problem)) return kExitStructure;
      lines.skipRestOfLine();
    }
  }
  return pass.faulty() ? kExitStructure : kExitOk;
}

}  // namespace mrnx::driver
