// BackgroundSync: a thread that forces the output target's temporary file to the device
// whenever asked, while the compile goes on. The device's sync takes about as long as making
// the bytes did; on a thread of its own it waits beside the compile instead of after it, and
// the sync before the file takes its name finds little left to do. Used by the one-pass
// route's AheadWriter. Where the system refuses a thread, asking does nothing.
#ifndef MRNX_DRIVER_BACKGROUND_SYNC_H_
#define MRNX_DRIVER_BACKGROUND_SYNC_H_

#include <condition_variable>
#include <mutex>
#include <thread>

#include "fileio/output_target.h"

namespace mrnx::driver {

class BackgroundSync {
 public:
  explicit BackgroundSync(const fileio::OutputTarget& target);
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;
  ~BackgroundSync();  // as finish(), the result unused

  // Asks for a sync of what is written by now, after the one under way; returns at once.
  void ask();

  // Waits for the sync under way, drops any only asked for (the target's commit syncs
  // everything) and ends the thread. False when a sync failed.
  [[nodiscard]] bool finish();

 private:
  void work();

  const fileio::OutputTarget& target_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool asked_ = false;
  bool ending_ = false;
  bool failed_ = false;
  std::thread thread_;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_BACKGROUND_SYNC_H_
