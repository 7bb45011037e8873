// CompressionPool: the worker threads that compress payload batches while the definition file
// is read on. Batches are taken in the order they were handed over; each is compressed by one
// worker, or in line by the caller when the pool has no worker. Used by DeferredPayloads,
// which owns the batches and the pool.
#ifndef MRNX_DRIVER_COMPRESSION_POOL_H_
#define MRNX_DRIVER_COMPRESSION_POOL_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "driver/cold_spares.h"
#include "driver/payload_jobs.h"

namespace mrnx::driver {

// The threads a compile uses by default: one per processor the process may run on.
[[nodiscard]] unsigned compileThreads();

// Told of each batch as soon as it is compressed, on the thread that compressed it: the bytes
// of its payloads, and whether an engine met a fault. The batch itself may be another
// thread's by then.
class BatchDone {
 public:
  virtual void batchDone(std::size_t payloadBytes, bool faulted) = 0;

 protected:
  ~BatchDone() = default;
};

class CompressionPool {
 public:
  // Works on up to `workers` threads: one at first, another whenever batches pile up while
  // every one is busy; fewer when the system refuses more (workers() tells how many run).
  // `done`, when not null, is told of every batch compressed, before finish() can return.
  explicit CompressionPool(unsigned workers, BatchDone* done = nullptr);
  // Drops the batches not yet started, waits for those being compressed and ends the threads.
  ~CompressionPool();
  CompressionPool(const CompressionPool&) = delete;
  CompressionPool& operator=(const CompressionPool&) = delete;

  unsigned workers() const { return static_cast<unsigned>(threads_.size()); }
  // The workers it may come to run: none when not even one could start.
  unsigned mostWorkers() const { return static_cast<unsigned>(mostWorkers_); }

  // Queues `batch`, which must stay alive until finish() or the pool's end. While the queue is
  // full the caller compresses waiting batches itself, so the input gathered ahead of the
  // workers stays bounded; without workers it compresses `batch` at once.
  void submit(PayloadBatch* batch);

  // The input storage of a compressed batch, emptied, or a new block with room for `room`
  // bytes when none is spare (so that it does not grow, moving its bytes, as it is filled).
  // With workers, a spare comes back only after several others (coldSpareCount()), so that
  // the worker that read it has moved on to other bytes.
  OutputBlock spareInput(std::size_t room);

  // Compresses the batches still waiting on the caller's thread and waits for those being
  // compressed, until every batch handed over is done. A worker that ran out of memory makes
  // this throw std::bad_alloc here, on the caller's thread, where the run handles it.
  void finish();

 private:
  // Takes the oldest waiting batch and compresses it with the calling thread's compressors,
  // with `lock` released meanwhile.
  void compressNext(std::unique_lock<std::mutex>& lock, lzw::CompressorSet& compressors);
  void work();
  // Starts another worker, unless `mostWorkers_` run.
  void startWorker();

  std::mutex mutex_;
  std::condition_variable workReady_;  // a batch was queued, or the pool is stopping
  std::condition_variable workDone_;   // a batch was taken or finished
  std::deque<PayloadBatch*> queue_;
  std::size_t unfinished_ = 0;  // queued or being compressed
  bool stopping_ = false;
  bool outOfMemory_ = false;
  BatchDone* const done_;
  std::size_t mostWorkers_;
  ColdSpares<OutputBlock> spareInputs_;   // reused so that inputs are not allocated afresh
  lzw::CompressorSet callerCompressors_;  // for the batches the caller compresses itself
  std::vector<std::thread> threads_;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_COMPRESSION_POOL_H_
