// Both passes of the compiler, run for their diagnostics alone.
#include "check/checker.h"

#include <ostream>

#include "check/counting_buffer.h"
#include "driver/pass_one.h"
#include "driver/pass_two.h"

namespace mrnx::check {

CheckOutcome checkDefinition(std::string_view text, const CheckSettings& settings) {
  CheckSink sink(settings);
  std::ostream discard(nullptr);  // the passes' headings and progress lines
  driver::Skeleton skeleton;
  // Pass two runs after faults of pass one too, on the skeleton pass one could build.
  (void)driver::runPassOne(text, settings.compression, *settings.symbols, &skeleton, discard, sink);
  sink.passOneEnded(skeleton);
  if (!sink.stopped()) {
    CountingBuffer buffer;
    std::ostream data(&buffer);
    (void)driver::runPassTwo(text, *settings.symbols, skeleton, data, discard, sink);
  }
  return CheckOutcome{sink.diagnostics(),  sink.verdict(),   sink.errorCount(),
                      sink.warningCount(), sink.noteCount(), sink.stopped()};
}

}  // namespace mrnx::check
