// The coding half of CompressionEngine: the encoder step, the bit packer and the decoder.
// Both directions hand learnByte exactly the bytes of each code right after that code is
// written or read, which keeps the two dictionaries identical code for code.
#include <algorithm>

#include "lzw/compression_engine.h"

namespace mrnx::lzw {

void CompressionEngine::encodeBytes(const std::uint8_t* bytes, std::size_t count) {
  std::size_t i = status_ == kStatusOk ? encodeExact(bytes, count) : 0;
  for (; i < count; ++i) encodeByteSlow(bytes[i]);
  flushCodes();
}

void CompressionEngine::putBytes(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) putByte(bytes[i]);
}

void CompressionEngine::encodeByteSlow(std::uint8_t b) {
  // After a rejected byte pending may hold more than the current match; it is learned as it
  // is, exactly as the plain byte-by-byte encoder does.
  if (current_ != kNoNode) {
    const std::uint16_t child = childOf(current_, b);
    if (child != kNoNode) {
      current_ = child;
    } else {
      putCodeValue(current_, false);
      learnCursor_ = learnSteps(learnCursor_, pending_.get(), pendingCount_);
      pendingCount_ = 0;
      current_ = topLevel_[b];
    }
  } else {
    current_ = topLevel_[b];
  }
  if (current_ == kNoNode) status_ = kStatusFault;
  appendPending(b);
}

void CompressionEngine::putCode(const CompNode* node, bool final) {
  if (node != nullptr) putCodeValue(node->code, final);
  flushCodes();
}

void CompressionEngine::putCodeValue(std::uint16_t code, bool final) {
  // Same bytes as filling one byte at a time from bit 0 upward: the accumulator holds fewer
  // than 8 bits between calls and at most 23 during one.
  bitBuffer_ |= static_cast<std::uint32_t>(code & ((1u << codeWidth_) - 1)) << bitCount_;
  bitCount_ = static_cast<std::uint16_t>(bitCount_ + codeWidth_);
  while (bitCount_ >= 8) {
    staged_[stagedCount_++] = static_cast<std::uint8_t>(bitBuffer_);
    bitBuffer_ >>= 8;
    bitCount_ = static_cast<std::uint16_t>(bitCount_ - 8);
  }
  if (final && bitCount_ != 0) {
    staged_[stagedCount_++] = static_cast<std::uint8_t>(bitBuffer_);
    bitBuffer_ = 0;
    bitCount_ = 0;
  }
  if (stagedCount_ > kStaged - 3) flushCodes();
}

const std::uint8_t* CompressionEngine::decodeString(std::uint32_t* length) {
  *length = 0;
  if (remaining_ == 0) return nullptr;

  while (bitCount_ < codeWidth_) {
    bitBuffer_ |= static_cast<std::uint32_t>(getByte()) << bitCount_;
    bitCount_ = static_cast<std::uint16_t>(bitCount_ + 8);
  }
  const std::uint32_t code = bitBuffer_ & ((1u << codeWidth_) - 1);
  bitBuffer_ >>= codeWidth_;
  bitCount_ = static_cast<std::uint16_t>(bitCount_ - codeWidth_);

  if (code >= nextCode_) {
    status_ = kStatusFault;
    decodeFault_ = DecodeFault::kUnknownCode;
    remaining_ = 0;
    return nullptr;
  }

  // Spell the string from the node up to its top-level ancestor, then turn it around. The
  // buffer always keeps one byte free behind the string for the zero byte.
  pendingCount_ = 0;
  for (std::uint16_t n = static_cast<std::uint16_t>(code); n != kNoNode; n = nodes_[n].parent) {
    if (pendingCount_ + 1 >= pendingCapacity_) growPending();
    pending_[pendingCount_++] = nodes_[n].byteValue;
  }
  pending_[pendingCount_] = 0;
  std::reverse(pending_.get(), pending_.get() + pendingCount_);

  if (pendingCount_ > remaining_) {
    status_ = kStatusFault;
    decodeFault_ = DecodeFault::kPastCount;
    remaining_ = 0;
    return nullptr;
  }
  const std::uint32_t atOnce =
      learnAtOnce(learnCursor_, static_cast<std::uint16_t>(code), pending_[0]);
  learnCursor_ = atOnce != kNotAtOnce ? static_cast<std::uint16_t>(atOnce)
                                      : learnSteps(learnCursor_, pending_.get(), pendingCount_);
  remaining_ -= static_cast<std::uint32_t>(pendingCount_);
  *length = static_cast<std::uint32_t>(pendingCount_);
  return pending_.get();
}

}  // namespace mrnx::lzw
