// The thread that hands read pages back, and its hand-shake with the reading.
#include "driver/page_releaser.h"

#include <new>
#include <system_error>

#include "driver/page_release.h"

namespace mrnx::driver {
namespace {

// Ranges smaller than this are handed back in line: they cost less than the hand-shake.
constexpr std::size_t kInLine = std::size_t(1) << 20;

}  // namespace

PageReleaser::~PageReleaser() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void PageReleaser::release(char* begin, std::size_t size) {
  if (!background_ || size < kInLine) {
    releasePages(begin, size);
    return;
  }
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { work(); });
    } catch (const std::system_error&) {
      background_ = false;
    } catch (const std::bad_alloc&) {
      background_ = false;
    }
    if (!background_) {
      releasePages(begin, size);
      return;
    }
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (size_ != 0 && begin_ + size_ == begin) {
    size_ += size;  // the reading goes on from the range not taken yet
    return;
  }
  // The range before is being handed back; the reading is rarely this quick.
  wake_.wait(lock, [this] { return size_ == 0; });
  begin_ = begin;
  size_ = size;
  lock.unlock();
  wake_.notify_all();
}

void PageReleaser::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || size_ != 0; });
    if (size_ != 0) {
      char* const begin = begin_;
      const std::size_t size = size_;
      size_ = 0;
      lock.unlock();
      wake_.notify_all();
      releasePages(begin, size);
      lock.lock();
    } else {
      return;  // ending, with every range handed back
    }
  }
}

}  // namespace mrnx::driver
