// The syncing thread and its hand-shake with the compile.
#include "driver/background_sync.h"

#include <system_error>

namespace mrnx::driver {

BackgroundSync::BackgroundSync(const fileio::OutputTarget& target) : target_(target) {
  try {
    thread_ = std::thread([this] { work(); });
  } catch (const std::system_error&) {
    // No thread: the commit's sync does all the work, as without this.
  }
}

BackgroundSync::~BackgroundSync() { static_cast<void>(finish()); }

void BackgroundSync::ask() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_ = true;
  }
  wake_.notify_one();
}

bool BackgroundSync::finish() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  return !failed_;
}

void BackgroundSync::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return asked_ || ending_; });
    if (ending_) return;
    asked_ = false;
    lock.unlock();
    const bool synced = target_.syncSoFar();
    lock.lock();
    if (!synced) failed_ = true;
  }
}

}  // namespace mrnx::driver
