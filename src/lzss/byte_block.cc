// The growable byte block.
#include "lzss/byte_block.h"

#include <cstdlib>

namespace mrnx::lzss {
namespace {

constexpr std::size_t kMaxBlock = 0xFFFFFFFFu;
constexpr std::size_t kFirstCapacity = 256;

}  // namespace

ByteBlock::~ByteBlock() { std::free(data_); }

bool ByteBlock::grow(std::size_t extra) {
  const std::size_t needed = std::size_t{size_} + extra;
  if (needed > kMaxBlock) return false;
  std::size_t grown = capacity_ < kFirstCapacity ? kFirstCapacity : capacity_ * 2;
  if (grown > kMaxBlock) grown = kMaxBlock;
  if (grown < needed) grown = needed;
  void* larger = std::realloc(data_, grown);
  if (larger == nullptr && grown > needed) {
    grown = needed;  // the doubled block may not fit where the exact one does
    larger = std::realloc(data_, grown);
  }
  if (larger == nullptr) return false;
  data_ = static_cast<std::uint8_t*>(larger);
  capacity_ = grown;
  return true;
}

}  // namespace mrnx::lzss
