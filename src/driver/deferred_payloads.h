// DeferredPayloads: the reading side of compressing away from the reading. A compressed body
// hands its input bytes here instead of to an engine and writes nothing of its payload; the
// reader's own bytes (framing, plain payloads) go elsewhere, as if every deferred payload were
// empty. Once every payload is made, the data file is put together: the reader's bytes with
// each payload in its place, its subentry's length and every later offset moved by the
// payloads before them; or, for the one-pass route writing ahead, the reader's bytes are
// handed on as they are finished and written with the payloads as each batch is made.
// Messages and progress lines stay on the reading thread, in their order. Used by pass two
// and by the one-pass route.
#ifndef MRNX_DRIVER_DEFERRED_PAYLOADS_H_
#define MRNX_DRIVER_DEFERRED_PAYLOADS_H_

#include <cstdint>
#include <ios>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "driver/compression_pool.h"
#include "driver/output_block.h"
#include "driver/payload_jobs.h"
#include "driver/payload_stream.h"
#include "driver/thread_apart.h"

namespace mrnx::driver {

// Where a data file put together goes, piece by piece in order.
class PieceSink {
 public:
  virtual void put(std::string_view bytes) = 0;

 protected:
  ~PieceSink() = default;
};

class DeferredPayloads final : public BlockTaker, BatchDone {
 public:
  // Starts up to `workers` worker threads; workers() gives how many run. With none, each
  // batch is compressed in line as soon as it is full.
  explicit DeferredPayloads(unsigned workers);
  // For the checker, which makes no data file: each payload's input is gathered, as the
  // faults an engine would meet are found there, and dropped at submit(); no worker starts.
  struct Dropping {};
  explicit DeferredPayloads(Dropping);
  // Writes nothing more when streaming; the workers end.
  ~DeferredPayloads();
  DeferredPayloads(const DeferredPayloads&) = delete;
  DeferredPayloads& operator=(const DeferredPayloads&) = delete;
  unsigned workers() const { return pool_.workers(); }

  // Before the first submit(): the reader's bytes from offset `base` on come to take() as
  // they are finished, and go into `out` with the payloads put in, as soon as they are made.
  void streamTo(BlockTaker& out, std::uint64_t base);
  bool streamed() const { return stream_ != nullptr; }
  // When streaming: the reader's next finished bytes; no body is open.
  void take(std::string_view bytes) override;
  // When streaming, after finish(): the reader's last bytes, `held`; every byte is written.
  void endStream(std::string_view held);

  // Where the body being read appends the bytes its engine would be fed.
  OutputBlock& input() { return batch_->input(); }
  // The bytes appended for the body being read.
  std::size_t inputSize() const { return batch_->openJobSize(); }
  // Ends the body: its payload is to stand at `position` of the reader's bytes, right behind
  // the subentry's length field.
  void submit(PayloadEngine engine, std::uint16_t mode, std::uint64_t position) {
    if (dropping_) {
      batch_->input().clear();
      return;
    }
    batch_->addJob(engine, mode, position);
    if (batch_->jobCount() >= jobLimit_ || batch_->input().size() >= byteLimit_) handOver();
  }

  // Waits for every payload. Throws std::bad_alloc when a worker ran out of memory.
  void finish();
  // After finish(): whether an engine met a fault, and the bytes of every payload.
  bool faulted() const { return faulted_; }
  std::uint64_t payloadBytes() const { return payloadBytes_; }

  // After finish(): the offsets of the reader's bytes, given in rising order, moved by the
  // payloads that stand before them. A payload at the very offset stands before it (it ends
  // the entry before).
  class Shift {
   public:
    explicit Shift(const DeferredPayloads& payloads) : payloads_(payloads) {}
    std::uint64_t moved(std::uint64_t offset);

   private:
    const DeferredPayloads& payloads_;
    std::size_t next_ = 0;
    std::uint64_t shift_ = 0;
  };

  // After finish(), when not streaming: puts `written`, the reader's bytes from offset `base`
  // on, into `sink` with each payload and its length in place. Every payload stands at or
  // after `base`; each batch is let go once its payloads are put.
  void putTogether(std::string_view written, std::uint64_t base, PieceSink& sink);

  // Waits for every payload and writes into `data` the whole data file: `written` (pass two's
  // bytes: header, index, framing, plain payloads) with the payloads put in. Throws
  // std::bad_alloc when a worker ran out of memory.
  void join(std::string_view written, std::ostream& data);

  // For tests: a batch is handed over at `jobs` jobs or `bytes` input bytes (0, 0 restores
  // the real sizes).
  static void setBatchSizeForTests(std::size_t jobs, std::size_t bytes);

 private:
  void handOver();
  void batchDone(std::size_t bytes, bool faulted) override;

  // What the reader reads at every subentry, on lines of its own (kThreadApart): the thread
  // that writes the stream appends to positions_ and sizes_ at every payload, and the workers
  // take the pool's lock at every batch.
  alignas(kThreadApart) std::unique_ptr<PayloadBatch> batch_;  // being filled
  bool dropping_ = false;
  const std::size_t jobLimit_;   // a batch is handed over at this many jobs
  const std::size_t byteLimit_;  // or input bytes
  // Handed over, in order (the stream's, when streaming).
  std::vector<std::unique_ptr<PayloadBatch>> batches_;
  alignas(kThreadApart) std::vector<std::uint64_t> positions_;  // of every payload, in order
  std::vector<std::uint32_t> sizes_;                            // of every payload
  std::uint64_t payloadBytes_ = 0;
  bool faulted_ = false;
  std::unique_ptr<PayloadStream> stream_;  // when streaming
  // Last: its threads end before the batches and the stream go.
  alignas(kThreadApart) CompressionPool pool_;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_DEFERRED_PAYLOADS_H_
