// DeferredPayloads: pass two's side of compressing on worker threads. A compressed body hands
// its input bytes here instead of to an engine and writes nothing of its payload; pass two's
// own bytes (header, index, framing, plain payloads) go to a separate buffer, as if every
// deferred payload were empty. join() then writes the data file: pass two's bytes with each
// payload in its place, its subentry's length and every later index slot moved by the payloads
// before them. Messages and progress lines stay on pass two's thread, in their order.
#ifndef MRNX_DRIVER_DEFERRED_PAYLOADS_H_
#define MRNX_DRIVER_DEFERRED_PAYLOADS_H_

#include <cstdint>
#include <ios>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/compression_pool.h"
#include "driver/payload_jobs.h"

namespace mrnx::driver {

class DeferredPayloads {
 public:
  // Starts up to `workers` worker threads; workers() gives how many run.
  explicit DeferredPayloads(unsigned workers);
  // For the checker, which makes no data file: each payload's input is gathered, as the
  // faults an engine would meet are found there, and dropped at submit(); no worker starts.
  struct Dropping {};
  explicit DeferredPayloads(Dropping);
  unsigned workers() const { return pool_.workers(); }

  // Where the body being read appends the bytes its engine would be fed.
  std::string& input() { return batch_->input(); }
  // The bytes appended for the body being read.
  std::size_t inputSize() const { return batch_->openJobSize(); }
  // Ends the body: its payload is to stand at `position` of pass two's bytes, right behind
  // the subentry's length field.
  void submit(PayloadEngine engine, std::uint16_t mode, std::streamoff position);

  // Waits for every payload and writes into `data` the whole data file: `written` (pass two's
  // bytes) with the payloads put in. Throws std::bad_alloc when a worker ran out of memory.
  void join(std::string_view written, std::ostream& data);

 private:
  void handOver();

  std::vector<std::unique_ptr<PayloadBatch>> batches_;  // handed over, in order
  std::unique_ptr<PayloadBatch> batch_;                 // being filled
  std::vector<std::uint64_t> positions_;                // of every payload, in order
  bool dropping_ = false;
  CompressionPool pool_;  // last: its threads end before the batches they work on go
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_DEFERRED_PAYLOADS_H_
