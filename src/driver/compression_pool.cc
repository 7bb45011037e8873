// The worker threads and their queue of payload batches.
#include "driver/compression_pool.h"

#include <new>
#include <system_error>

#include "driver/usable_processors.h"

namespace mrnx::driver {
namespace {

// Batches waiting per worker before submit waits: enough to keep every worker busy while pass
// two reads on, few enough that the input gathered ahead stays small.
constexpr std::size_t kQueuedPerWorker = 4;

}  // namespace

unsigned compileThreads() { return usableProcessors(); }

CompressionPool::CompressionPool(unsigned workers, BatchDone* done) : done_(done) {
  threads_.reserve(workers);
  spareInputs_.reserve(workers + 1);  // so that a worker never allocates outside its batch
  for (unsigned i = 0; i < workers; ++i) {
    // Without another thread, or the memory to start one, the threads started do the work
    // (none: pass two compresses in line); the data file is the same.
    try {
      threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
}

CompressionPool::~CompressionPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    unfinished_ -= queue_.size();
    queue_.clear();
  }
  workReady_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void CompressionPool::submit(PayloadBatch* batch) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (threads_.empty()) {
    queue_.push_back(batch);
    ++unfinished_;
    compressNext(lock, callerCompressors_);
    return;
  }
  // When the workers fall behind (the processors are busy with other work), the caller
  // compresses the oldest waiting batch itself rather than wait: the run is then never slower
  // than compressing in line.
  while (queue_.size() >= kQueuedPerWorker * threads_.size())
    compressNext(lock, callerCompressors_);
  queue_.push_back(batch);
  ++unfinished_;
  lock.unlock();
  workReady_.notify_one();
}

OutputBlock CompressionPool::spareInput() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (spareInputs_.empty()) return OutputBlock();
  OutputBlock input = std::move(spareInputs_.back());
  spareInputs_.pop_back();
  input.clear();
  return input;
}

void CompressionPool::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!queue_.empty()) compressNext(lock, callerCompressors_);
  workDone_.wait(lock, [this] { return unfinished_ == 0; });
  if (outOfMemory_) throw std::bad_alloc();
}

void CompressionPool::compressNext(std::unique_lock<std::mutex>& lock,
                                   lzw::CompressorSet& compressors) {
  PayloadBatch* batch = queue_.front();
  queue_.pop_front();
  lock.unlock();
  workDone_.notify_all();
  bool compressed = true;
  OutputBlock input;
  try {
    batch->compress(compressors);
    input = batch->releaseInput();
    const std::size_t bytes = batch->payloadBytes();
    const bool faulted = batch->faulted();
    batch->markCompressed();  // from here on it may be another thread's
    if (done_ != nullptr) done_->batchDone(bytes, faulted);
  } catch (const std::bad_alloc&) {
    compressed = false;  // carried to the caller's thread by finish()
  }
  lock.lock();
  if (!compressed) outOfMemory_ = true;
  if (spareInputs_.size() < spareInputs_.capacity()) spareInputs_.push_back(std::move(input));
  --unfinished_;
  workDone_.notify_all();
}

void CompressionPool::work() {
  lzw::CompressorSet compressors;  // this worker's, kept from batch to batch
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    workReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    compressNext(lock, compressors);
  }
}

}  // namespace mrnx::driver
