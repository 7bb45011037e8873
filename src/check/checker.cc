// Both passes of the compiler, run for their diagnostics alone.
#include "check/checker.h"

#include <ostream>
#include <streambuf>
#include <string>

#include "driver/compression_pool.h"
#include "driver/memory_buffer.h"
#include "driver/pass_one.h"
#include "driver/pass_two.h"

namespace mrnx::check {
namespace {

// Where the passes' headings and progress lines go: nowhere.
class Discard final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

CheckOutcome checkDefinition(std::string_view text, const CheckSettings& settings) {
  // Pass one keeps the lines for pass two over the front of the text it reads: it reads a
  // copy, and the sink finds places and tokens in the definition text itself.
  std::string working(text);
  CheckSink sink(settings, text, working.data());
  Discard nowhere;
  std::ostream discard(&nowhere);  // the passes' headings and progress lines
  driver::Skeleton skeleton;
  // Pass two runs after faults of pass one too, on the skeleton pass one could build.
  (void)driver::runPassOne(&working, settings.compression, *settings.symbols, &skeleton, discard,
                           sink);
  sink.passOneEnded(skeleton);
  if (!sink.stopped()) {
    driver::MemoryBuffer data;  // the data file is made, and dropped
    // On as many threads as mrnxc, so that the payloads compress beside the reading.
    (void)driver::runPassTwo(skeleton, data, discard, driver::compileThreads(), sink);
  }
  return CheckOutcome{sink.diagnostics(),  sink.verdict(),   sink.errorCount(),
                      sink.warningCount(), sink.noteCount(), sink.stopped()};
}

}  // namespace mrnx::check
