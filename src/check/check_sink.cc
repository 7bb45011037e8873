// The checker's sink: faults become errors, and the pass goes on past them.
#include "check/check_sink.h"

#include <algorithm>
#include <cstring>

#include "check/did_you_mean.h"
#include "check/fault_messages.h"
#include "deffile/ascii.h"
#include "deffile/kept_lines.h"

namespace mrnx::check {
namespace {

using driver::Fault;

bool isPassOneFault(Fault fault) { return fault <= Fault::kDataBeforeFormat; }

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = deffile::asciiLower(c);
  return out;
}

}  // namespace

CheckSink::CheckSink(const CheckSettings& settings, std::string_view text, const char* working)
    : DiagnosticSink(true),
      settings_(settings),
      text_(text),
      working_(working),
      holdsNul_(text.find('\0') != std::string_view::npos) {
  // One kept line per line of the text at most: reserved once, so the table never moves.
  kept_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
}

bool CheckSink::addError(const std::string& file, long long line, int column, std::string_view name,
                         std::string message, int exitCode) {
  if (stopped_) return false;
  diagnostics_.push_back(
      {file, line, column, Severity::kError, std::string(name), std::move(message), exitCode});
  ++errors_;
  if (settings_.maxErrors > 0 && errors_ >= settings_.maxErrors) stopped_ = true;
  return !stopped_;
}

void CheckSink::addWarning(Warning w, const std::string& file, long long line, int column,
                           std::string message) {
  if (stopped_ || !settings_.warnings.enabled(w)) return;
  const WarningInfo& info = warningInfo(w);
  Diagnostic d{file, line, column, info.severity, std::string(info.name), std::move(message), 0};
  if (info.severity == Severity::kWarning && settings_.warnings.isError(w)) {
    d.severity = Severity::kError;
    d.promoted = true;
    ++errors_;
  } else if (info.severity == Severity::kNote) {
    ++notes_;
  } else {
    ++warnings_;
  }
  const bool promoted = d.promoted;
  diagnostics_.push_back(std::move(d));
  if (promoted && settings_.maxErrors > 0 && errors_ >= settings_.maxErrors) stopped_ = true;
}

bool CheckSink::fault(const driver::Problem& p) {
  const int code = driver::exitCodeOf(p.fault);
  if (verdict_ == 0) verdict_ = code;
  driver::Problem located = p;
  // Pass two names the kept line: its place and its tokens come from the definition text.
  deffile::LinePreparer again(p.kept > 0 ? text_.substr(kept_[p.kept - 1].offset) : "",
                              *settings_.symbols);
  if (p.kept > 0) {
    again.readLine();
    located.line = kept_[p.kept - 1].line;
    located.column = again.column(p.token >= 0 ? p.token : 0) + 1;
    located.source = &again;
  }
  if (isPassOneFault(p.fault)) {
    passOneFaultLines_.insert(located.line);
  } else if (located.line > 0 && passOneFaultLines_.count(located.line) != 0) {
    return !stopped_;  // pass two stumbles on a line pass one already refused
  }
  // The bytes outside the kind's set were reported one by one as the strings came.
  if (p.fault == Fault::kCompressionError && charErrors_) return !stopped_;
  std::vector<std::string_view> names;
  for (const Define& d : defines_) names.push_back(d.name);
  return addError(settings_.definitionName, located.line, located.column, faultName(p.fault),
                  faultMessage(located, names), code);
}

CheckSink::Place CheckSink::place(std::size_t kept, int i) const {
  const KeptLine& k = kept_[kept - 1];
  if (i < 0) return {k.line, 0};
  deffile::LinePreparer again(text_.substr(k.offset), *settings_.symbols);
  again.readLine();
  return {k.line, again.column(i) + 1};
}

void CheckSink::warnAtKept(Warning w, std::size_t kept, int i, std::string message) {
  if (stopped_ || !settings_.warnings.enabled(w)) return;
  const Place at = place(kept, i);
  addWarning(w, settings_.definitionName, at.line, at.column, std::move(message));
}

void CheckSink::entryOpened(const deffile::LinePreparer&) { entryStarts_.push_back(kept_.size()); }

std::size_t CheckSink::entryStart(long long entry) {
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
    if (use.uses != 1 || deffile::isDefined(*settings_.symbols, use.name)) continue;
    std::vector<std::string_view> others;
    for (std::string_view k : known) {
      if (!deffile::equalsIgnoreCase(k, use.name)) others.push_back(k);
    }
    std::string message =
        "symbol '" + use.name + "' appears in no other condition and is not defined with -d";
    const std::string_view near = nearestKeyword(use.name, others);
    message += near.empty() ? ": is it misspelt?" : "; did you mean '" + std::string(near) + "'?";
    addWarning(Warning::kLoneSymbol, settings_.definitionName, use.line, use.column, message);
  }
  for (std::size_t n = 0; n < skeleton.subentryCounts.size() && n < entryStarts_.size(); ++n) {
    if (skeleton.subentryCounts[n] == 0) {
      warnAtKept(Warning::kEmpty, entryStarts_[n], 0,
                 "entry " + std::to_string(n + 1) + " holds no subentry");
    }
  }
}

void CheckSink::lineRead(const deffile::LinePreparer& line) {
  const std::string_view text = line.text();
  if (line.kind() == deffile::LineKind::kTooLong) return;
  if (line.kind() == deffile::LineKind::kTaken && deffile::KeptLinesWriter::keeps(line)) {
    kept_.push_back({static_cast<std::uint32_t>(line.number()),
                     static_cast<std::uint32_t>(text.data() - working_)});
  }
  if (const void* nul = holdsNul_ ? std::memchr(text.data(), '\0', text.size()) : nullptr) {
    const auto at = static_cast<const char*>(nul) - text.data();
    addWarning(Warning::kNulByte, settings_.definitionName, line.number(), static_cast<int>(at) + 1,
               "a NUL byte ends this line here: the rest of the line is not read");
  }
  if (!line.conditional()) return;
  const char* symbol = line.conditionSymbol();
  SymbolUse& use = conditionSymbols_[lowered(symbol)];
  if (use.uses++ == 0) {
    use.name = symbol;
    use.line = line.number();
    use.column = line.conditionColumn() + 1;
  }
}

}  // namespace mrnx::check
