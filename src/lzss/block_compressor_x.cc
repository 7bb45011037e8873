// The growable byte block as the codec's source.
#include "lzss/block_compressor_x.h"

#include <cstdlib>
#include <cstring>

namespace mrnx::lzss {
namespace {

constexpr std::size_t kMaxBlock = 0xFFFFFFFFu;
constexpr std::size_t kFirstCapacity = 256;

}  // namespace

BlockCompressorX::BlockCompressorX(std::ostream* outFile) : FileCompressorX(outFile) {}

BlockCompressorX::~BlockCompressorX() { std::free(block); }

bool BlockCompressorX::reserve(std::size_t extra) {
  const std::size_t needed = std::size_t{blockSize} + extra;
  if (needed > kMaxBlock) return false;
  if (needed <= capacity) return true;
  std::size_t grown = capacity < kFirstCapacity ? kFirstCapacity : capacity * 2;
  if (grown > kMaxBlock) grown = kMaxBlock;
  if (grown < needed) grown = needed;
  void* larger = std::realloc(block, grown);
  if (larger == nullptr && grown > needed) {
    grown = needed;  // the doubled block may not fit where the exact one does
    larger = std::realloc(block, grown);
  }
  if (larger == nullptr) return false;
  block = static_cast<std::uint8_t*>(larger);
  capacity = grown;
  return true;
}

bool BlockCompressorX::append(std::uint32_t value, int bytes) {
  if (!reserve(static_cast<std::size_t>(bytes))) return false;
  for (int k = 0; k < bytes; ++k)
    block[blockSize + k] = static_cast<std::uint8_t>(value >> (8 * k));
  blockSize += static_cast<std::uint32_t>(bytes);
  return true;
}

bool BlockCompressorX::appendByte(std::uint8_t value) { return append(value, 1); }
bool BlockCompressorX::appendWord(std::uint16_t value) { return append(value, 2); }
bool BlockCompressorX::appendLong(std::uint32_t value) { return append(value, 4); }

bool BlockCompressorX::getByte(std::uint8_t& byte) {
  if (block == nullptr || readPos >= blockSize) return false;
  byte = block[readPos++];
  return true;
}

bool BlockCompressorX::atEnd() { return readPos >= blockSize; }

std::size_t BlockCompressorX::getBytes(std::uint8_t* dst, std::size_t max) {
  const std::size_t left = blockSize - readPos;
  const std::size_t n = left < max ? left : max;
  if (n > 0) std::memcpy(dst, block + readPos, n);
  readPos += static_cast<std::uint32_t>(n);
  return n;
}

}  // namespace mrnx::lzss
