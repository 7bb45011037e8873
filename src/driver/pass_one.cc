// The structure check of definition files.
#include "driver/pass_one.h"

#include "deffile/commands.h"
#include "deffile/kept_lines.h"
#include "deffile/line_preparer.h"
#include "driver/diagnostics.h"
#include "driver/exit_codes.h"
#include "driver/line_rules.h"
#include "driver/messages.h"
#include "driver/number_rule.h"

namespace mrnx::driver {
namespace {

using deffile::Command;

// Carries the entry and subentry state from line to line, so handle() must see the taken lines in
// file order. It appends to the skeleton's vectors and never clears them; whatever they held
// before would stay in front.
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
    Problem problem(fault);
    problem.line = line_->number();
    // Line columns count from 0 and reported ones from 1, so 0 is free to mean that no column was
    // given.
    problem.column = column > 0 ? column : line_->commandColumn() + 1;
    problem.text = text;
    problem.command = command;
    // An open subentry implies that types is not empty, because the SUBENTRY case pushes the type
    // before it sets the flag.
    if (subentryOpen_) problem.kind = skeleton_->types.back();
    problem.source = line_;
    sink_.fault(problem);
    faulty_ = true;
  }
  void invalid(const char* command) { fault(Fault::kInvalidLine, line_->text(), command); }
  void handleData(Command command, int count);

  bool compression_;
  Skeleton* skeleton_;
  DiagnosticSink& sink_;
  bool entryOpen_ = false;
  bool subentryOpen_ = false;  // the open subentry is the last of skeleton_->types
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
      // The count includes the command token itself: VERSION and its number make 2, a bare ENTRY
      // makes 1.
      if (count != 2) return invalid("VERSION");
      skeleton_->version = parseDecimal(line.token(1));
      return;
    case Command::kEntry:
      if (count != 1) return invalid("ENTRY");
      skeleton_->subentryCounts.push_back(0);
      entryOpen_ = true;
      if (sink_.observing()) sink_.entryOpened(line);
      return;
    case Command::kEndent:
      if (count != 1) return invalid("ENDENT");
      // Returns with the entry still open, so an ENDENT that follows the missing ENDSUB is
      // accepted.
      if (subentryOpen_) return fault(Fault::kEndentWithOpenSubentry);
      if (!entryOpen_) return fault(Fault::kEndentWithoutEntry);
      entryOpen_ = false;
      return;
    case Command::kSubentry: {
      // Tested first because the count raised below is the last of subentryCounts, which exists
      // once an ENTRY was accepted.
      if (!entryOpen_) return fault(Fault::kSubentryWithoutEntry);
      if (count < 2) return invalid("SUBENTRY");
      const SubentryType type = subentryTypeFromKeyword(line.tokenText(1), compression_);
      ++skeleton_->subentryCounts.back();
      // Pushed even when the type is invalid, so that the subentry counts add up to the size of
      // types: counts of 2 and 1 go with three types. Pass two walks both in step.
      skeleton_->types.push_back(type);
      subentryOpen_ = true;
      if (sink_.observing()) sink_.subentryOpened(line, type);
      if (type == SubentryType::kInvalid) {
        fault(Fault::kInvalidSubentryType, line.token(1), "", line.column(1) + 1);
      }
      return;
    }
    case Command::kEndsub:
      if (count != 1) return invalid("ENDSUB");
      if (!subentryOpen_) return fault(Fault::kEndsubWithoutSubentry);
      subentryOpen_ = false;
      // Each FORMAT and DATA check counts within one subentry, so the next one must start from
      // zero again.
      formatCount_ = 0;
      return;
    case Command::kUnknown: return fault(Fault::kUnknownCommand, line.commandToken());
    default: return handleData(command, count);
  }
}

void PassOne::handleData(Command command, int count) {
  const char* name = deffile::commandName(command);
  // The checks run from the line alone to its surroundings, and the first that fails is the one
  // reported. The open-subentry test must come before allows(), which reads the last type.
  if (!countFits(command, count)) return invalid(name);
  if (!subentryOpen_) return fault(Fault::kWithoutSubentry, {}, name);
  if (!allows(command, skeleton_->types.back())) {
    return fault(Fault::kNotInProperSubentry, {}, name);
  }
  if (command == Command::kFormat) {
    // The first FORMAT raises the count to 1 and passes; the second makes it 2 and faults, as does
    // every later one in the subentry.
    if (++formatCount_ > 1) fault(Fault::kSecondFormat);
  } else if (command == Command::kData) {
    if (formatCount_ == 0) fault(Fault::kDataBeforeFormat);
  }
}

}  // namespace

int runPassOne(std::string* text, bool compression, const deffile::SymbolList& symbols,
               Skeleton* skeleton, std::ostream& out) {
  MessageSink sink(out);
  return runPassOne(text, compression, symbols, skeleton, out, sink);
}

int runPassOne(std::string* text, bool compression, const deffile::SymbolList& symbols,
               Skeleton* skeleton, std::ostream& out, DiagnosticSink& sink) {
  out << kPassOne;
  PassOne pass(compression, skeleton, sink);
  deffile::LinePreparer lines(*text, symbols);
  deffile::KeptLinesWriter kept(text->data());
  for (deffile::LineKind kind; (kind = lines.readLine()) != deffile::LineKind::kEnd;) {
    if (sink.observing()) sink.lineRead(lines);  // before keeping overwrites the line
    if (kind == deffile::LineKind::kTaken) {
      // A line that faulted is kept as well, since handle() reports only through the sink and
      // faulty().
      pass.handle(lines);
      kept.keep(lines);  // after the check: keeping may overwrite the line its messages quote
    } else if (kind == deffile::LineKind::kTooLong) {
      Problem problem(Fault::kLineTooLong);
      problem.line = lines.number();
      problem.column = static_cast<int>(deffile::kLineBufferSize) - 1;
      problem.text = lines.text();
      // Leaving the loop here keeps the reader's kind at kTooLong, which the test after the loop
      // turns into the exit code; this fault does not pass through PassOne and leaves faulty()
      // unchanged.
      if (!sink.fault(problem)) break;
      lines.skipRestOfLine();
    }
  }
  // Set before either exit, so the skeleton refers to the kept lines even when the check failed.
  skeleton->lines = kept.kept();
  if (lines.kind() == deffile::LineKind::kTooLong) return kExitStructure;
  return pass.faulty() ? kExitStructure : kExitOk;
}

}  // namespace mrnx::driver
