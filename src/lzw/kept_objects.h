// KeptObjects: objects with large tables, kept for reuse from one short task to the next
// instead of being made anew each time. One waits in a slot taken and filled without a lock,
// which serves a single thread at the cost of two atomic exchanges; more wait behind a lock
// for threads that come at once. Used for the small LZW decoders and encoders of the readers.
#ifndef MRNX_LZW_KEPT_OBJECTS_H_
#define MRNX_LZW_KEPT_OBJECTS_H_

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

namespace mrnx::lzw {

template <class T>
class KeptObjects {
 public:
  KeptObjects() = default;
  KeptObjects(const KeptObjects&) = delete;
  KeptObjects& operator=(const KeptObjects&) = delete;
  ~KeptObjects() { std::unique_ptr<T> last(slot_.exchange(nullptr)); }

  // A kept object, or null when none waits.
  std::unique_ptr<T> take() {
    if (T* object = slot_.exchange(nullptr, std::memory_order_acquire)) {
      return std::unique_ptr<T>(object);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == 0) return nullptr;
    return std::move(kept_[--count_]);
  }

  // Keeps `object`, or releases it when as many wait already; never allocates.
  void give(std::unique_ptr<T> object) {
    T* empty = nullptr;
    if (slot_.compare_exchange_strong(empty, object.get(), std::memory_order_release,
                                      std::memory_order_relaxed)) {
      (void)object.release();
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ < kKept) kept_[count_++] = std::move(object);
  }

 private:
  static constexpr std::size_t kKept = 16;
  std::atomic<T*> slot_{nullptr};
  std::mutex mutex_;
  std::unique_ptr<T> kept_[kKept];
  std::size_t count_ = 0;
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_KEPT_OBJECTS_H_
