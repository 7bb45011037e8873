// The checker: runs mrnxc's own pass one and pass two over a definition file with the
// checker's sink, the data file made in memory and dropped, and gives every fault, every
// warning and the verdict mrnxc would reach. A file goes first by mrnxc's one-pass route with
// the checker's watch on it, which tells a sound file's few value warnings, or that it has
// none, without the two passes.
// Used by `mrnxtool check` and its tests.
#ifndef MRNX_CHECK_CHECKER_H_
#define MRNX_CHECK_CHECKER_H_

#include <functional>
#include <optional>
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

// The quick way for a sound file: mrnxc's one-pass route over `raw`, the definition file's
// bytes before text mode, watched for all the checker reports. The outcome (mrnxc compiles
// the file; the warnings about value tokens the watch placed, if any) when the route compiles
// the whole file and meets nothing else to report; nothing when the two passes must check it. The
// route shows the watch each line it compiles (kShownByTheRoute), or the watch reads the lines
// itself on a thread of its own beside the route (kBesideTheRoute, the quicker). Like mrnxc, both
// let the system drop the pages of `raw` they have read: beside the route, `raw` must be a file's
// mapping, whose dropped pages come back from the file; the route alone drops only what it is done
// with.
enum class OnePassWay { kShownByTheRoute, kBesideTheRoute };
std::optional<CheckOutcome> checkInOnePass(std::string_view raw, const CheckSettings& settings,
                                           OnePassWay way);

// The same on a file's mapping, beside the route when there is more than one processor.
std::optional<CheckOutcome> checkMappedInOnePass(std::string_view raw,
                                                 const CheckSettings& settings);

}  // namespace mrnx::check

#endif  // MRNX_CHECK_CHECKER_H_
