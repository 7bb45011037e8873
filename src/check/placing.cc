// The checker's sink after the passes: pass two's findings, known by their kept lines, get
// their lines, columns and the messages that quote their lines from the definition text read
// again, in one walk through it.
#include <algorithm>
#include <utility>

#include "check/check_sink.h"
#include "check/fault_messages.h"

namespace mrnx::check {

void CheckSink::wordFault(std::size_t diagnostic, std::size_t fault,
                          const deffile::LinePreparer* line) {
  UnplacedFault& f = faults_[fault];
  f.problem.text = f.text;
  f.problem.source = line;
  const std::vector<std::string_view> names(f.defines.begin(), f.defines.end());
  diagnostics_[diagnostic].message = faultMessage(f.problem, names);
}

void CheckSink::placeFindings(std::string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> asked;  // kept line, 2 * finding + role
  for (std::size_t n = 0; n < unplaced_.size(); ++n) {
    asked.emplace_back(unplaced_[n].kept, 2 * n);
    if (unplaced_[n].lineOf > 0) asked.emplace_back(unplaced_[n].lineOf, 2 * n + 1);
  }
  std::sort(asked.begin(), asked.end());
  KeptLineFinder finder(places_, text, *settings_.symbols);
  std::vector<bool> worded(faults_.size(), false);
  for (const auto& [kept, role] : asked) {
    const Unplaced& u = unplaced_[role / 2];
    Diagnostic& d = diagnostics_[u.diagnostic];
    const deffile::LinePreparer* line = finder.find(kept);
    if (line == nullptr) continue;
    if (role % 2 == 1) {  // the line whose number ends the message
      d.message += std::to_string(finder.number());
      continue;
    }
    d.line = finder.number();
    if (u.token >= 0) {
      d.column = 1 + (u.byte == kNone ? line->column(u.token) : byteColumn(*line, u.token, u.byte));
    }
    if (u.fault != kNone) {
      wordFault(u.diagnostic, u.fault, line);
      worded[u.fault] = true;
    }
  }
  // A fault whose line the text no longer holds (it changed meanwhile) is worded without it.
  for (const Unplaced& u : unplaced_) {
    if (u.fault != kNone && !worded[u.fault]) wordFault(u.diagnostic, u.fault, nullptr);
  }
  unplaced_.clear();
  faults_.clear();
}

}  // namespace mrnx::check
