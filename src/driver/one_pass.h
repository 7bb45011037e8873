// The one-pass route of mrnxc: a definition file that both passes would compile without a
// message is compiled in one reading, each line tokenized once, and its data file and
// standard output come out byte for byte as the two passes make them. Compressed payloads
// are gathered while reading and made in batches on worker threads (in line with one thread),
// then put in their places. Whatever the route does not cover (any fault of either pass or of
// an engine, an include file it cannot read, a data file past the 4 GiB guard) makes it give
// up, having printed nothing, so that the two passes compile the file with their own
// messages. Used by the run, and by the checker, which watches the route for what it would
// warn about; one_pass.cc reads, one_pass_output.cc writes.
#ifndef MRNX_DRIVER_ONE_PASS_H_
#define MRNX_DRIVER_ONE_PASS_H_

#include <cstdint>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "deffile/line_scanner.h"
#include "deffile/symbols.h"
#include "driver/deferred_payloads.h"
#include "driver/output_block.h"
#include "driver/subentry_type.h"
#include "fileio/output_target.h"

namespace mrnx::driver {

struct OnePassOutput {
  std::int32_t version = 0;
  std::vector<std::uint32_t> subentryCounts;  // one per entry
  std::vector<std::uint32_t> entryStarts;     // where each entry's block starts in `blocks`
  OutputBlock blocks;                         // every entry block, back to back
  // The compressed payloads, which stand in `blocks` as empty ones; null when there are none.
  std::unique_ptr<DeferredPayloads> payloads;
};

// What the route tells a watch (the checker) as it compiles, besides every condition the
// scanner meets: each call that answers false makes the route give up, as on anything it does
// not cover. mrnxc runs the route without a watch.
class OnePassWatch : public deffile::ConditionWatch {
 public:
  // The most text the route reads between two lines it shows the watch: 0 to be shown every
  // line; more for a watch that only wants to be asked every so often (the checker's, when it
  // reads the lines itself on another thread).
  std::size_t step() const { return step_; }
  // Each line the route compiled (or, with a step, the line that ended a step), in order, and
  // the kind of the subentry open after it.
  virtual bool lineTaken(const deffile::LineScanner& line, SubentryType open) = 0;
  // A read of the file a STRFILE line names: `bytes` bytes at `piece`, NUL-terminated.
  virtual bool includeRead(const char* piece, std::size_t bytes) = 0;
  // The definition text read since the last call, before its pages are handed back; the last
  // call, at the end of the text, comes before the route reports success.
  virtual bool textRead(std::string_view text) = 0;

 protected:
  explicit OnePassWatch(std::size_t step) : step_(step) {}
  ~OnePassWatch() = default;

 private:
  std::size_t step_;
};

// Compiles `text`, the definition file's bytes before text mode, into *output, telling
// `watch` (when not null) what it meets and compressing on up to `threads` threads in all.
// False when the two passes must compile the file; *output then holds nothing of use.
[[nodiscard]] bool compileInOnePass(std::string_view text, bool compression,
                                    const deffile::SymbolList& symbols, OnePassOutput* output,
                                    OnePassWatch* watch = nullptr, unsigned threads = 1);

// The header and the index of the data file whose entry blocks `output` holds.
void writeHead(const OnePassOutput& output, OutputBlock* head);

// The entry blocks `output` holds (those not handed off), with the compressed payloads put
// in their places; the payloads are let go as they are written.
void putBlocks(OnePassOutput& output, PieceSink& sink);

// The whole data file of `output`, header to last payload; the payloads are let go as they
// are written.
void writeDataFile(OnePassOutput& output, PieceSink& sink);
void writeDataFile(OnePassOutput& output, fileio::OutputTarget& target);

// Prints pass two's progress line "n:m \r" for every subentry of the file, in order.
void printProgressLines(const std::vector<std::uint32_t>& subentryCounts, std::ostream& out);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_ONE_PASS_H_
