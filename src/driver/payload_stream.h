// PayloadStream: the one-pass route's data file written while the definition file is still
// read, compressed payloads and all. The reader hands over its finished bytes (framing and
// plain payloads) piece by piece, and the payload batches in the order of their jobs; as soon
// as a batch is compressed, whichever thread compressed it puts the bytes before and among
// its payloads, with each payload and its length in place, in order into the writer ahead, so
// that the writing overlaps the reading and every piece is let go once written. One thread
// writes at a time; the others leave what they made ready for it. Used by DeferredPayloads.
#ifndef MRNX_DRIVER_PAYLOAD_STREAM_H_
#define MRNX_DRIVER_PAYLOAD_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "driver/cold_spares.h"
#include "driver/output_block.h"
#include "driver/payload_jobs.h"

namespace mrnx::driver {

class PayloadStream {
 public:
  // Writes into `out` the reader's bytes from offset `base` on. The position and size of
  // every payload written are appended to `positions` and `sizes`, for the index. With
  // workers (at most `workers`), the reader leaves the writing to them while a batch it waits
  // for is made.
  PayloadStream(BlockTaker& out, std::uint64_t base, unsigned workers,
                std::vector<std::uint64_t>& positions, std::vector<std::uint32_t>& sizes);

  // The reader's side. A batch is handed over before the workers see it; every job that
  // stands in the bytes handed over later was handed over before them.
  void addBatch(std::unique_ptr<PayloadBatch> batch);
  void addBytes(std::string_view bytes);
  // The oldest batch written, emptied, to be filled again, once `wait` are spare (see
  // ColdSpares); null when none is handed back.
  std::unique_ptr<PayloadBatch> spareBatch(std::size_t wait);

  // Any thread: a batch was compressed, with `bytes` of payloads, faulted or not.
  void batchDone(std::size_t bytes, bool faulted);

  // After every batch is compressed: writes what is left (up to a faulted batch, if any).
  void drain();
  // Writes nothing more: the route gives up, and the workers end.
  void stop();
  // After every batch is compressed: the bytes of every payload; whether one faulted.
  std::uint64_t payloadBytes() const { return payloadBytes_; }
  bool faulted() const { return faulted_; }

 private:
  struct Piece {
    std::string bytes;
    std::uint64_t base;  // the offset of its first byte among the reader's bytes
  };
  enum class Written { kPiece, kBatch, kBlocked };

  // The batch of the next job to write, or null; with `mutex_` held, while no thread writes.
  const PayloadBatch* waitingFor() const;
  void advance();
  void writeReady(std::unique_lock<std::mutex>& lock);
  Written writePiece(const PayloadBatch* batch);
  void put(std::string_view bytes);
  void flush();

  BlockTaker& out_;
  const bool workers_;
  std::vector<std::uint64_t>& positions_;
  std::vector<std::uint32_t>& sizes_;

  std::mutex mutex_;          // guards what follows, up to the writer's own state
  std::deque<Piece> pieces_;  // handed over, not yet written
  std::deque<std::unique_ptr<PayloadBatch>> batches_;  // handed over, not yet written
  ColdSpares<std::unique_ptr<PayloadBatch>> spare_;    // written, to be filled again
  std::vector<std::string> sparePieces_;               // written, their room kept
  std::uint64_t handed_;                               // the offset the next piece starts at
  bool writing_ = false;                               // a thread is writing
  bool again_ = false;                                 // something came while it was
  bool stopped_ = false;
  std::uint64_t payloadBytes_ = 0;
  bool faulted_ = false;

  // The writer's own state, used by the thread that writes.
  Piece piece_;                          // being written
  std::unique_ptr<PayloadBatch> batch_;  // whose next job is written next
  std::size_t nextJob_ = 0;
  std::uint64_t from_;  // the reader's bytes before this are written
  std::unique_ptr<char[]> staged_;
  std::size_t used_ = 0;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_PAYLOAD_STREAM_H_
