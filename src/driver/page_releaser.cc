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
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_ < asked_.size()) {
      asked_[waiting_++] = Range{begin, size};
      begin = nullptr;
    }
  }
  if (begin == nullptr) {
    wake_.notify_one();
  } else {
    releasePages(begin, size);  // the thread is far behind: the reading is rarely this quick
  }
}

void PageReleaser::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || waiting_ > 0; });
    if (waiting_ == 0) return;  // ending, with every range handed back
    const std::array<Range, 4> taken = asked_;
    const std::size_t count = waiting_;
    waiting_ = 0;
    lock.unlock();
    for (std::size_t i = 0; i < count; ++i) releasePages(taken[i].begin, taken[i].size);
    lock.lock();
  }
}

}  // namespace mrnx::driver
