// The checker's sink: faults become errors, and the pass goes on past them.
#include "check/check_sink.h"

#include <algorithm>
#include <cstring>

#include "check/did_you_mean.h"
#include "check/fault_messages.h"
#include "check/value_rules.h"
#include "deffile/ascii.h"
#include "deffile/kept_lines.h"
#include "driver/size_guard.h"

namespace mrnx::check {
namespace {

using driver::Fault;

// Relies on the order of the Fault enumerators: a pass-one fault listed after kDataBeforeFormat
// would not enter passOneFaults_, and pass two could then report the same mistake again.
bool isPassOneFault(Fault fault) { return fault <= Fault::kDataBeforeFormat; }

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = deffile::asciiLower(c);
  return out;
}

}  // namespace

// Keeps a reference to `settings` and a bare pointer into `text`, so both must outlive the sink's
// use in the passes. The search for NUL bytes is done here, before pass one overwrites the text.
CheckSink::CheckSink(const CheckSettings& settings, std::string_view text)
    : DiagnosticSink(true),
      settings_(settings),
      text_(text.data()),
      holdsNul_(text.find('\0') != std::string_view::npos) {}

bool CheckSink::addError(const std::string& file, long long line, int column, std::string_view name,
                         std::string message, int exitCode) {
  if (stopped_) return false;
  diagnostics_.push_back(
      {file, line, column, Severity::kError, std::string(name), std::move(message), exitCode});
  ++errors_;
  // The error that reaches the limit is itself recorded: with maxErrors 3, the third is stored,
  // sets stopped_ and returns false, and a fourth is dropped at the top.
  if (settings_.maxErrors > 0 && errors_ >= settings_.maxErrors) stopped_ = true;
  return !stopped_;
}

void CheckSink::addWarning(Warning w, const std::string& file, long long line, int column,
                           std::string message) {
  if (stopped_ || !settings_.warnings.enabled(w)) return;
  const WarningInfo& info = warningInfo(w);
  Diagnostic d{file, line, column, info.severity, std::string(info.name), std::move(message), 0};
  // Only findings of severity kWarning can be promoted; a note stays a note whatever isError()
  // says. A promoted one counts as an error, also towards maxErrors.
  if (info.severity == Severity::kWarning && settings_.warnings.isError(w)) {
    d.severity = Severity::kError;
    d.promoted = true;
    ++errors_;
  } else if (info.severity == Severity::kNote) {
    ++notes_;
  } else {
    ++warnings_;
  }
  // Read before the move below, after which `d` is no longer to be relied on.
  const bool promoted = d.promoted;
  diagnostics_.push_back(std::move(d));
  if (promoted && settings_.maxErrors > 0 && errors_ >= settings_.maxErrors) stopped_ = true;
}

bool CheckSink::fault(const driver::Problem& p) {
  const int code = driver::exitCodeOf(p.fault);
  // Set ahead of every early return, so the first fault decides the exit code even when it adds no
  // diagnostic of its own or comes after stopped_.
  if (verdict_ == 0) verdict_ = code;
  // The bytes outside the kind's set were reported one by one as the strings came.
  if (p.fault == Fault::kCompressionError && charErrors_) return !stopped_;
  if (p.kept > 0) return faultOnKeptLine(p, code);
  if (isPassOneFault(p.fault)) passOneFaults_.insert(passOnePosition(p));
  std::vector<std::string_view> names;
  for (const Define& d : defines_) names.push_back(d.name);
  return addError(settings_.definitionName, p.line, p.column, faultName(p.fault),
                  faultMessage(p, names), code);
}

std::size_t CheckSink::passOnePosition(const driver::Problem& p) const {
  // lineRead() has counted the line the fault is on, if it is kept.
  const bool kept = p.source != nullptr && p.source->kind() == deffile::LineKind::kTaken &&
                    deffile::KeptLinesWriter::keeps(*p.source);
  // With five lines kept so far, a fault on the fifth gives 10 and one on a dropped line after it
  // gives 11. Pass two looks up even numbers only, so a fault on a dropped line never hides one of
  // its own.
  return kept ? 2 * kept_ : 2 * kept_ + 1;
}

bool CheckSink::faultOnKeptLine(const driver::Problem& p, int code) {
  // Pass two stumbles on a line pass one already refused.
  if (passOneFaults_.count(2 * p.kept) != 0) return !stopped_;
  const std::size_t at = diagnostics_.size();
  const bool goOn = addError(settings_.definitionName, 0, 0, faultName(p.fault), {}, code);
  // The size tells whether the error was stored. The return value cannot, since it is also false
  // for the stored error that reaches the limit.
  if (diagnostics_.size() == at) return goOn;
  UnplacedFault f{p, std::string(p.text), {}};
  for (const Define& d : defines_) f.defines.emplace_back(d.name);
  faults_.push_back(std::move(f));
  // A fault without a token (negative) is placed at token 0, whereas warnAtKept() passes its -1
  // on.
  unplaced_.push_back({at, p.kept, p.token >= 0 ? p.token : 0, kNone, 0, faults_.size() - 1});
  return goOn;
}

void CheckSink::dataFileTooLarge() {
  const int code = driver::exitCodeOf(Fault::kOutOfMemory);
  if (verdict_ == 0) verdict_ = code;
  addError(settings_.definitionName, 0, 0, "data-file-too-large",
           "the data file would pass " + std::to_string(driver::dataFileLimit()) +
               " bytes, which its 32-bit offsets and lengths cannot reach: mrnxc cannot write it",
           code);
}

void CheckSink::warnAtKept(Warning w, std::size_t kept, int i, std::string message,
                           std::size_t lineOf) {
  const std::size_t at = diagnostics_.size();
  addWarning(w, settings_.definitionName, 0, 0, std::move(message));
  // A warning that is switched off, or comes after the stop, adds no diagnostic; an index noted
  // for it would point at a later, unrelated one.
  if (diagnostics_.size() > at) unplaced_.push_back({at, kept, i, kNone, lineOf});
}

// Takes kept_ as the ENTRY's own line, so lineRead() must have counted that line first.
void CheckSink::entryOpened(const deffile::LinePreparer&) { entryStarts_.push_back(kept_); }

std::size_t CheckSink::entryStart(long long entry) {
  // Entries count from 1, and 0 must not be passed. An entry never recorded gives 0, which is no
  // kept line because their count starts at 1.
  return static_cast<std::size_t>(entry) <= entryStarts_.size() ? entryStarts_[entry - 1] : 0;
}

std::size_t CheckSink::subentryStart(long long subentry) {
  return static_cast<std::size_t>(subentry) <= subentryStarts_.size()
             ? subentryStarts_[subentry - 1]
             : 0;
}

void CheckSink::passOneEnded(const driver::Skeleton& skeleton) {
  std::vector<std::string_view> known;
  for (const auto& [key, use] : conditionSymbols_) known.push_back(use.name);
  for (const deffile::SymbolRecord& s : *settings_.symbols) known.push_back(s.text);
  for (const auto& [key, use] : conditionSymbols_) {
    // A symbol is reported if one condition names it and -d does not define it. The map is ordered
    // by the lowered name, so these warnings come in that order, not by line.
    if (use.uses != 1 || deffile::isDefined(*settings_.symbols, use.name)) continue;
    std::vector<std::string_view> others;
    for (std::string_view k : known) {
      // The symbol itself is left out, in any case of letters, or it would be its own nearest
      // match.
      if (!deffile::equalsIgnoreCase(k, use.name)) others.push_back(k);
    }
    std::string message =
        "symbol '" + use.name + "' appears in no other condition and is not defined with -d";
    const std::string_view near = nearestKeyword(use.name, others);
    message += near.empty() ? ": is it misspelt?" : "; did you mean '" + std::string(near) + "'?";
    addWarning(Warning::kLoneSymbol, settings_.definitionName, use.line, use.column, message);
  }
  // Bounded by both lists, as entryStarts_ may be shorter than the skeleton's counts.
  for (std::size_t n = 0; n < skeleton.subentryCounts.size() && n < entryStarts_.size(); ++n) {
    if (skeleton.subentryCounts[n] == 0) {
      warnAtKept(Warning::kEmpty, entryStarts_[n], 0,
                 "entry " + std::to_string(n + 1) + " holds no subentry");
    }
  }
}

void CheckSink::lineRead(const deffile::LinePreparer& line) {
  // Every line comes here: what most lines need is done in line, the rest in calls.
  const deffile::LineKind kind = line.kind();
  if (kind == deffile::LineKind::kTooLong) return;
  if (kind == deffile::LineKind::kTaken && deffile::KeptLinesWriter::keeps(line)) {
    // This count must match the lines KeptLinesWriter keeps one for one, since pass two names its
    // lines by it; a line counted wrongly would shift every later finding.
    places_.note(++kept_, line, text_);
    if (line.command() == deffile::Command::kVersion) versionLine(line);
  }
  if (holdsNul_) nulLine(line);
  if (line.conditional()) conditionLine(line);
}

void CheckSink::versionLine(const deffile::LinePreparer& line) {
  // The version is read as a decimal number; a line with another count is an error.
  if (line.count() != 2) return;
  Warning warning;
  std::string message;
  if (decimalWarning(line.token(1), "VERSION is a decimal number", &warning, &message)) {
    warnAt(warning, line, 1, std::move(message));
  }
}

void CheckSink::nulLine(const deffile::LinePreparer& line) {
  const std::string_view text = line.text();
  if (const void* nul = std::memchr(text.data(), '\0', text.size())) {
    const auto at = static_cast<const char*>(nul) - text.data();
    addWarning(Warning::kNulByte, settings_.definitionName, line.number(), static_cast<int>(at) + 1,
               "a NUL byte ends this line here: the rest of the line is not read");
  }
}

void CheckSink::conditionLine(const deffile::LinePreparer& line) {
  const char* symbol = line.conditionSymbol();
  // std::map never moves its elements, so lastSymbol_ stays valid as symbols are added. Keys are
  // lowered: "Debug" and "DEBUG" share one count, under the spelling and place met first.
  if (lastSymbol_ == nullptr || !deffile::equalsIgnoreCase(lastSymbol_->name, symbol)) {
    lastSymbol_ = &conditionSymbols_[lowered(symbol)];
  }
  SymbolUse& use = *lastSymbol_;
  if (use.uses++ == 0) {
    use.name = symbol;
    use.line = line.number();
    use.column = line.conditionColumn() + 1;
  }
}

}  // namespace mrnx::check
