// OutputBlock: a growable block of bytes written through a cursor, for the one-pass route,
// which writes the entry blocks of a data file line by line and back-patches counts and
// lengths in place. Given a taker, it hands its finished bytes on whenever it holds a step's
// worth at a point where nothing before is patched again (an entry's start), so it stays
// small and warm in the cache; positions keep counting from the first byte ever written.
// Growth goes through realloc, which moves large blocks without copying; an exhausted heap
// throws std::bad_alloc, as every allocation of the run does.
#ifndef MRNX_DRIVER_OUTPUT_BLOCK_H_
#define MRNX_DRIVER_OUTPUT_BLOCK_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "datafile/byte_order.h"

namespace mrnx::driver {

// Where an OutputBlock's finished bytes go, in order.
class BlockTaker {
 public:
  virtual void take(std::string_view bytes) = 0;

 protected:
  ~BlockTaker() = default;
};

class OutputBlock {
 public:
  OutputBlock() = default;
  OutputBlock(const OutputBlock&) = delete;
  OutputBlock& operator=(const OutputBlock&) = delete;
  // A block without a taker moves with its bytes.
  OutputBlock(OutputBlock&& other) noexcept
      : bytes_(std::move(other.bytes_)),
        held_(other.held_),
        capacity_(other.capacity_),
        handedOff_(other.handedOff_) {
    other.held_ = other.capacity_ = other.handedOff_ = 0;
  }
  OutputBlock& operator=(OutputBlock&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    held_ = other.held_;
    capacity_ = other.capacity_;
    handedOff_ = other.handedOff_;
    other.held_ = other.capacity_ = other.handedOff_ = 0;
    return *this;
  }

  // From now on the bytes go to `taker` about `step` at a time, at handOff().
  void setTaker(BlockTaker* taker, std::size_t step) {
    taker_ = taker;
    step_ = step;
  }
  BlockTaker* taker() const { return taker_; }

  // Makes room for `n` more bytes and returns where they go; fill them, then used().
  char* room(std::size_t n) {
    if (capacity_ - held_ < n) grow(held_ + n);
    return bytes_.get() + held_;
  }
  // Ends a write begun at room(): the bytes up to `end` are now written.
  void used(const char* end) { held_ = static_cast<std::size_t>(end - bytes_.get()); }

  // Makes room for `n` bytes in all, moving nothing; with a taker no more than a step needs.
  void reserve(std::size_t n) {
    if (taker_ != nullptr && n > 2 * step_) n = 2 * step_;
    if (n > capacity_) grow(n);
  }

  // Called where no byte written so far is patched again: with a taker, and a step's worth
  // held, the bytes held go to it.
  void handOff() {
    if (taker_ == nullptr || held_ < step_) return;
    taker_->take(bytes());
    handedOff_ += held_;
    held_ = 0;
  }

  // Every byte written so far, handed off or held.
  std::size_t size() const { return handedOff_ + held_; }
  // Forgets what is written, keeping the room (a block without a taker).
  void clear() { held_ = handedOff_ = 0; }
  // Appends `text`.
  void append(std::string_view text) {
    char* at = room(text.size());
    if (!text.empty()) std::memcpy(at, text.data(), text.size());  // {} comes without storage
    used(at + text.size());
  }
  // The bytes held: all of them unless some were handed off.
  std::string_view bytes() const { return std::string_view(bytes_.get(), held_); }
  // Writes `v` over the four bytes at position `at`, among the bytes held.
  void patchLe32(std::size_t at, std::uint32_t v) {
    datafile::encodeLe32(bytes_.get() + (at - handedOff_), v);
  }

 private:
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };

  void grow(std::size_t need) {
    std::size_t grown = capacity_ < (std::size_t(1) << 16) ? std::size_t(1) << 16 : 2 * capacity_;
    if (grown < need) grown = need;
    char* moved = static_cast<char*>(std::realloc(bytes_.get(), grown));
    if (moved == nullptr) throw std::bad_alloc();
    (void)bytes_.release();  // realloc has freed or kept the old block; `moved` owns it now
    bytes_.reset(moved);
    capacity_ = grown;
  }

  std::unique_ptr<char, Free> bytes_;
  std::size_t held_ = 0;       // bytes in bytes_
  std::size_t capacity_ = 0;   // room in bytes_
  std::size_t handedOff_ = 0;  // bytes given to the taker
  BlockTaker* taker_ = nullptr;
  std::size_t step_ = 0;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_OUTPUT_BLOCK_H_
