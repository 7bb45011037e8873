// Both passes of the compiler, run for their diagnostics alone.
#include "check/checker.h"

#include <ostream>
#include <streambuf>

#include "check/route_watch.h"
#include "driver/memory_buffer.h"
#include "driver/one_pass.h"
#include "driver/page_release.h"
#include "driver/pass_one.h"
#include "driver/pass_two.h"
#include "driver/size_guard.h"

namespace mrnx::check {
namespace {

// Where the passes' headings and progress lines go: nowhere.
class Discard final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void runPasses(std::string* text, const CheckSettings& settings, CheckSink& sink) {
  Discard nowhere;
  std::ostream discard(&nowhere);  // the passes' headings and progress lines
  driver::Skeleton skeleton;
  driver::clearLimitPassed();
  // Pass two runs after faults of pass one too, on the skeleton pass one could build.
  (void)driver::runPassOne(text, settings.compression, *settings.symbols, &skeleton, discard, sink);
  sink.passOneEnded(skeleton);
  if (sink.stopped()) return;
  // As in mrnxc, pass two reads only the kept lines at the front of the text.
  const std::size_t kept = skeleton.lines.size();
  driver::releasePages(text->data() + kept, text->size() - kept);
  driver::MemoryBuffer data;  // the data file is made, and dropped
  // No engine runs for the checker (their faults are found in their input): one thread.
  (void)driver::runPassTwo(skeleton, data, discard, 1, sink);
  if (driver::limitPassed()) sink.dataFileTooLarge();
}

}  // namespace

CheckOutcome checkDefinition(std::string* text, const CheckSettings& settings,
                             const ReadAgain& readAgain) {
  CheckSink sink(settings, *text);
  runPasses(text, settings, sink);
  if (sink.unplaced()) {
    // The kept lines are no longer needed: the text is read again into the same memory.
    if (!readAgain(text)) text->clear();
    sink.placeFindings(*text);
  }
  return CheckOutcome{sink.diagnostics(),  sink.verdict(),   sink.errorCount(),
                      sink.warningCount(), sink.noteCount(), sink.stopped()};
}

CheckOutcome checkDefinition(std::string_view text, const CheckSettings& settings) {
  std::string working(text);
  return checkDefinition(&working, settings, [text](std::string* again) {
    again->assign(text);
    return true;
  });
}

std::optional<CheckOutcome> checkInOnePass(std::string_view raw, const CheckSettings& settings) {
  RouteWatch watch(settings);
  driver::OnePassOutput compiled;  // the data file's blocks are made, and dropped
  if (!driver::compileInOnePass(raw, settings.compression, *settings.symbols, &compiled, &watch) ||
      !watch.clean()) {
    return std::nullopt;
  }
  return CheckOutcome{};
}

}  // namespace mrnx::check
