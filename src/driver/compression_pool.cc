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
// Batches waiting, with every worker busy, before another worker starts: a worker more than
// the reading needs only wakes on other processors and takes batches cold.
constexpr std::size_t kWaitingForMore = 2;

}  // namespace

unsigned compileThreads() { return usableProcessors(); }

CompressionPool::CompressionPool(unsigned workers, BatchDone* done)
    : done_(done), mostWorkers_(workers), spareInputs_(coldSpareRoom(workers)) {
  threads_.reserve(workers);
  startWorker();  // the others as the batches pile up
}

void CompressionPool::startWorker() {
  if (threads_.size() == mostWorkers_) return;
  // Without another thread, or the memory to start one, the threads started do the work
  // (none: the caller compresses in line); the data file is the same.
  try {
    threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    mostWorkers_ = threads_.size();
  } catch (const std::bad_alloc&) {
    mostWorkers_ = threads_.size();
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
  if (queue_.size() >= kWaitingForMore && threads_.size() < mostWorkers_) {
    lock.unlock();
    startWorker();
    lock.lock();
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

OutputBlock CompressionPool::spareInput(std::size_t room) {
  OutputBlock input;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    input = spareInputs_.take(coldSpareCount(workers()));
  }
  input.clear();
  input.reserve(room);  // only a new block has less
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
  (void)spareInputs_.keep(input);  // or let go with `input`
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
