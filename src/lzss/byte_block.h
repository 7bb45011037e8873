// ByteBlock: a growable block of bytes held in one malloc'ed piece, for the sources that
// collect a whole subentry before compressing it (BlockCompressorX, StringCompressorX). It
// grows by doubling through realloc, which moves a large block by remapping its pages rather
// than copying them, so the resident memory stays close to the bytes held. At most 2^32 - 1
// bytes.
#ifndef MRNX_LZSS_BYTE_BLOCK_H_
#define MRNX_LZSS_BYTE_BLOCK_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mrnx::lzss {

class ByteBlock {
 public:
  ByteBlock() = default;
  ~ByteBlock();
  ByteBlock(const ByteBlock&) = delete;
  ByteBlock& operator=(const ByteBlock&) = delete;

  // Makes room for `extra` more bytes; false when the heap cannot supply it or the block would
  // pass 2^32 - 1 bytes, the block then left as it was.
  [[nodiscard]] bool reserve(std::size_t extra) {
    return std::size_t{size_} + extra <= capacity_ || grow(extra);
  }
  // Appends bytes for which reserve made room.
  void appendReserved(const std::uint8_t* bytes, std::size_t count) {
    if (count > 0) std::memcpy(data_ + size_, bytes, count);
    size_ += static_cast<std::uint32_t>(count);
  }

  std::uint32_t size() const { return size_; }
  const std::uint8_t* data() const { return data_; }

 private:
  // reserve when the block is too small: enlarges it.
  bool grow(std::size_t extra);

  std::uint8_t* data_ = nullptr;  // std::malloc'ed; null until the first reserve
  std::uint32_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_BYTE_BLOCK_H_
