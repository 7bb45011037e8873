// OutputBlock: a growable block of bytes written through a cursor, for the one-pass route,
// which writes the entry blocks of a data file line by line and back-patches counts and
// lengths in place. Growth goes through realloc, which moves large blocks without copying;
// an exhausted heap throws std::bad_alloc, as every allocation of the run does.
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

class OutputBlock {
 public:
  OutputBlock() = default;
  OutputBlock(const OutputBlock&) = delete;
  OutputBlock& operator=(const OutputBlock&) = delete;
  OutputBlock(OutputBlock&& other) noexcept
      : bytes_(std::move(other.bytes_)), size_(other.size_), capacity_(other.capacity_) {
    other.size_ = other.capacity_ = 0;
  }
  OutputBlock& operator=(OutputBlock&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.size_ = other.capacity_ = 0;
    return *this;
  }

  // Makes room for `n` more bytes and returns where they go; fill them, then used().
  char* room(std::size_t n) {
    if (capacity_ - size_ < n) grow(size_ + n);
    return bytes_.get() + size_;
  }
  // Ends a write begun at room(): the bytes up to `end` are now written.
  void used(const char* end) { size_ = static_cast<std::size_t>(end - bytes_.get()); }

  // Makes room for `n` bytes in all, moving nothing.
  void reserve(std::size_t n) {
    if (n > capacity_) grow(n);
  }

  std::size_t size() const { return size_; }
  // Forgets what is written, keeping the room.
  void clear() { size_ = 0; }
  // Appends `text`.
  void append(std::string_view text) {
    char* at = room(text.size());
    if (!text.empty()) std::memcpy(at, text.data(), text.size());  // {} comes without storage
    used(at + text.size());
  }
  std::string_view bytes() const { return std::string_view(bytes_.get(), size_); }
  // Writes `v` over the four bytes at `at`, inside what is written.
  void patchLe32(std::size_t at, std::uint32_t v) { datafile::encodeLe32(bytes_.get() + at, v); }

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
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_OUTPUT_BLOCK_H_
