// Both passes of the compiler, run for their diagnostics alone.
#include "check/checker.h"

#include <ostream>
#include <string>

#include "driver/memory_buffer.h"
#include "driver/pass_one.h"
#include "driver/pass_two.h"

namespace mrnx::check {

CheckOutcome checkDefinition(std::string_view text, const CheckSettings& settings) {
  // Pass one keeps the lines for pass two over the front of the text it reads: it reads a
  // copy, and the sink finds places and tokens in the definition text itself.
  std::string working(text);
  CheckSink sink(settings, text, working.data());
  std::ostream discard(nullptr);  // the passes' headings and progress lines
  driver::Skeleton skeleton;
  // Pass two runs after faults of pass one too, on the skeleton pass one could build.
  (void)driver::runPassOne(&working, settings.compression, *settings.symbols, &skeleton, discard,
                           sink);
  sink.passOneEnded(skeleton);
  if (!sink.stopped()) {
    driver::MemoryBuffer data;  // the data file is made, and dropped
    (void)driver::runPassTwo(skeleton, data, discard, 1, sink);
  }
  return CheckOutcome{sink.diagnostics(),  sink.verdict(),   sink.errorCount(),
                      sink.warningCount(), sink.noteCount(), sink.stopped()};
}

}  // namespace mrnx::check
