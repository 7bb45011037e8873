// The growable byte block as the codec's source.
#include "lzss/block_compressor_x.h"

#include <cstring>

namespace mrnx::lzss {

BlockCompressorX::BlockCompressorX(std::ostream* outFile) : FileCompressorX(outFile) {}

bool BlockCompressorX::append(std::uint32_t value, int bytes) {
  if (!block_.reserve(static_cast<std::size_t>(bytes))) return false;
  std::uint8_t le[4];
  // Shifting makes the order independent of the host's: appendWord(0x1234) stores 0x34, then 0x12.
  // `bytes` must not exceed the four of `le`.
  for (int k = 0; k < bytes; ++k) le[k] = static_cast<std::uint8_t>(value >> (8 * k));
  block_.appendReserved(le, static_cast<std::size_t>(bytes));
  return true;
}

bool BlockCompressorX::appendByte(std::uint8_t value) { return append(value, 1); }
bool BlockCompressorX::appendWord(std::uint16_t value) { return append(value, 2); }
bool BlockCompressorX::appendLong(std::uint32_t value) { return append(value, 4); }

bool BlockCompressorX::getByte(std::uint8_t& byte) {
  if (readPos_ >= block_.size()) return false;
  byte = block_.data()[readPos_++];
  return true;
}

bool BlockCompressorX::atEnd() { return readPos_ >= block_.size(); }

std::size_t BlockCompressorX::getBytes(std::uint8_t* dst, std::size_t max) {
  // Cannot wrap below zero, since readPos_ only advances over bytes already in the block and the
  // block never shrinks.
  const std::size_t left = block_.size() - readPos_;
  const std::size_t n = left < max ? left : max;
  // A block never appended to has null data, which memcpy must not be given even for zero bytes.
  if (n > 0) std::memcpy(dst, block_.data() + readPos_, n);
  readPos_ += static_cast<std::uint32_t>(n);
  return n;
}

}  // namespace mrnx::lzss
