// The checker: runs mrnxc's own pass one and pass two over a definition file with the
// checker's sink, the data file made in memory and dropped, and gives every fault, every
// warning and the verdict mrnxc would reach. Used by `mrnxtool check` and its tests.
#ifndef MRNX_CHECK_CHECKER_H_
#define MRNX_CHECK_CHECKER_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_sink.h"
#include "check/diagnostic.h"

namespace mrnx::check {

struct CheckOutcome {
  std::vector<Diagnostic> diagnostics;  // in the order the passes met them
  int verdict = 0;                      // mrnxc's exit code on the file; 0 when it compiles
  long long errors = 0;
  long long warnings = 0;
  long long notes = 0;
  bool stopped = false;  // --max-errors was reached
};

// Gives the definition text once more, as it was first read, into *text (whose memory it may
// reuse); false when it cannot be had again.
using ReadAgain = std::function<bool(std::string* text)>;

// Checks *text, the definition file after text-mode reading, under `settings`. Pass one
// overwrites the text, as it does in mrnxc; when pass two's findings need their lines,
// `readAgain` gives the text again into *text.
CheckOutcome checkDefinition(std::string* text, const CheckSettings& settings,
                             const ReadAgain& readAgain);

// The same on a text that stays as it is.
CheckOutcome checkDefinition(std::string_view text, const CheckSettings& settings);

}  // namespace mrnx::check

#endif  // MRNX_CHECK_CHECKER_H_
