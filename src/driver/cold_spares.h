// ColdSpares: storage another thread was last busy with (a compressed batch's input, a written
// batch), kept to be filled again and handed back oldest first, and only once several wait.
// A worker leaves the bytes it read or wrote in its own cache; a reader that writes into them
// at once must take every line over from that core, which slows its stores far more than
// fresh room would, while a block handed back after others has left that cache. Not
// thread-safe: the owner guards it. Used by CompressionPool and PayloadStream.
#ifndef MRNX_DRIVER_COLD_SPARES_H_
#define MRNX_DRIVER_COLD_SPARES_H_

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

template <class T>
class ColdSpares {
 public:
  // Room for up to `room` spares (at least one), made now, so that keeping one never
  // allocates; until take() says otherwise, spares are handed back once the room is full.
  explicit ColdSpares(std::size_t room) : slots_(room > 0 ? room : 1), wait_(slots_.size()) {}

  // Keeps `spare` (moved from) while fewer than the last wait given to take() are kept; false,
  // leaving `spare` alone, otherwise.
  bool keep(T& spare) {
    if (count_ >= wait_) return false;
    slots_[(first_ + count_) % slots_.size()] = std::move(spare);
    ++count_;
    return true;
  }

  // The oldest spare once `wait` (at most the room) are kept, or an empty T.
  T take(std::size_t wait) {
    wait_ = wait < slots_.size() ? wait : slots_.size();
    if (count_ == 0 || count_ < wait_) return T();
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
  std::size_t wait_;  // spares kept before the oldest is handed back
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_COLD_SPARES_H_
