// ColdSpares: storage another thread was last busy with (a compressed batch's input, a written
// batch), kept to be filled again and handed back oldest first, and only once several wait.
// A worker leaves the bytes it read or wrote in its own cache; a reader that writes into them
// at once must take every line over from that core, which slows its stores far more than
// fresh room would, while a block handed back after others has left that cache. Not
// thread-safe: the owner guards it. Used by CompressionPool and PayloadStream.
#ifndef MRNX_DRIVER_COLD_SPARES_H_
#define MRNX_DRIVER_COLD_SPARES_H_

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace mrnx::driver {

// The spares a reader keeps of what `workers` workers last touched before it fills the oldest
// again: enough that each worker has compressed a few batches since; one without workers,
// where the bytes are the reader's own and best filled again while they are warm.
constexpr std::size_t coldSpareCount(unsigned workers) {
  return workers == 0 ? 1 : 4 * std::size_t{workers} + 4;
}

// The room for them: as many again, for those that come back while the reader fills a batch
// (up to the batches queued and being compressed).
constexpr std::size_t coldSpareRoom(unsigned workers) { return 2 * coldSpareCount(workers); }

template <class T>
class ColdSpares {
 public:
  // Room for up to `room` spares (at least one), made now, so that keeping one never
  // allocates. The room should exceed the waits given to take() by the spares that may come
  // back between two takes, or some are let go and then made afresh.
  explicit ColdSpares(std::size_t room) : slots_(room > 0 ? room : 1) {}

  // Keeps `spare` (moved from) unless the room is full; false, leaving `spare` alone, then.
  bool keep(T& spare) {
    if (count_ == slots_.size()) return false;
    slots_[(first_ + count_) % slots_.size()] = std::move(spare);
    ++count_;
    return true;
  }

  // The oldest spare once `wait` (at most the room) are kept, or an empty T.
  T take(std::size_t wait) {
    if (count_ == 0 || count_ < std::min(wait, slots_.size())) return T();
    T spare = std::move(slots_[first_]);
    first_ = (first_ + 1) % slots_.size();
    --count_;
    return spare;
  }

  std::size_t size() const { return count_; }

 private:
  std::vector<T> slots_;
  std::size_t first_ = 0;  // the oldest spare
  std::size_t count_ = 0;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_COLD_SPARES_H_
