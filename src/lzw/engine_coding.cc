// The coding half of CompressionEngine: the encoder step, the bit packer and the decoder.
// Both directions hand learnByte exactly the bytes of each code right after that code is
// written or read, which keeps the two dictionaries identical code for code.
#include <algorithm>

#include "lzw/compression_engine.h"

namespace mrnx::lzw {

void CompressionEngine::encodeBytes(const std::uint8_t* bytes, std::size_t count) {
  std::size_t i = status_ == kStatusOk ? encodeExact(bytes, count) : 0;
  for (; i < count; ++i) encodeByteSlow(bytes[i]);
}

std::size_t CompressionEngine::encodeExact(const std::uint8_t* bytes, std::size_t count) {
  // While no byte was rejected, pending plus bytes[start, i) is exactly the string of the
  // current match, so a match's bytes are learned straight from the input. Learning the
  // previous match, bytes[learnPos, learnEnd), is spread over the steps of the current
  // match's walk: two independent chains of lookups that the processor overlaps. The walk
  // only ever follows entries that exist, which learning cannot take back; before a failed
  // lookup counts, the learning is completed, since it may add exactly that entry.
  std::uint16_t cur = current_;
  std::uint16_t cursor = learnCursor_;
  std::size_t start = 0;
  std::size_t learnPos = 0;
  std::size_t learnEnd = 0;
  std::size_t i = 0;
  for (; i < count; ++i) {
    if (cur != kNoNode && cursor != kNoNode) {
      // The common stretch: both walks go down first children, as in a run of one byte or
      // a long repeated phrase. The general step below handles everything else.
      const std::uint32_t* hints = children_.hints();
      while (learnPos < learnEnd && i < count) {
        const std::uint32_t hint = hints[cur];
        const std::uint32_t learnHint = hints[cursor];
        if (!ChildIndex::firstChildIs(hint, bytes[i]) ||
            !ChildIndex::firstChildIs(learnHint, bytes[learnPos])) {
          break;
        }
        cur = static_cast<std::uint16_t>(hint);
        cursor = static_cast<std::uint16_t>(learnHint);
        ++i;
        ++learnPos;
      }
      if (learnPos == learnEnd) {
        while (i < count && ChildIndex::firstChildIs(hints[cur], bytes[i])) {
          cur = static_cast<std::uint16_t>(hints[cur]);
          ++i;
        }
      }
      if (i == count) break;
    }
    const std::uint8_t b = bytes[i];
    if (cur != kNoNode) {
      std::uint16_t child = childOf(cur, b);
      if (child == kNoNode && learnPos < learnEnd) {
        cursor = learnSteps(cursor, bytes + learnPos, learnEnd - learnPos);
        learnPos = learnEnd;
        child = childOf(cur, b);
      }
      if (child != kNoNode) {
        cur = child;
        if (learnPos < learnEnd) cursor = learnStep(cursor, bytes[learnPos++]);
        continue;
      }
      // The match ends: its code goes out, then its bytes are learned, so the entry formed
      // with b appears one match later than in textbook LZW and is never used early.
      putCodeValue(cur, false);
      const std::uint8_t first = pendingCount_ > 0 ? pending_[0] : bytes[start];
      const std::uint32_t atOnce = learnAtOnce(cursor, cur, first);
      if (atOnce != kNotAtOnce) {
        cursor = static_cast<std::uint16_t>(atOnce);
      } else if (pendingCount_ > 0) {
        cursor = learnSteps(cursor, pending_.get(), pendingCount_);
        cursor = learnSteps(cursor, bytes + start, i - start);
      } else {
        learnPos = start;
        learnEnd = i;
      }
      pendingCount_ = 0;
      start = i;
    }
    cur = topLevel_[b];
    if (cur == kNoNode) break;
  }
  learnCursor_ = learnSteps(cursor, bytes + learnPos, learnEnd - learnPos);
  current_ = cur;
  // Keep the open match, and a rejected byte behind it, for the next call.
  const std::size_t end = i < count ? i + 1 : count;
  appendPending(bytes + start, end - start);
  if (i < count) status_ = kStatusFault;
  return end;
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
}

void CompressionEngine::putCodeValue(std::uint16_t code, bool final) {
  // Same bytes as filling one byte at a time from bit 0 upward: the accumulator holds fewer
  // than 8 bits between calls and at most 23 during one.
  bitBuffer_ |= static_cast<std::uint32_t>(code & ((1u << codeWidth_) - 1)) << bitCount_;
  bitCount_ = static_cast<std::uint16_t>(bitCount_ + codeWidth_);
  while (bitCount_ >= 8) {
    putByte(static_cast<std::uint8_t>(bitBuffer_));
    bitBuffer_ >>= 8;
    bitCount_ = static_cast<std::uint16_t>(bitCount_ - 8);
  }
  if (final && bitCount_ != 0) {
    putByte(static_cast<std::uint8_t>(bitBuffer_));
    bitBuffer_ = 0;
    bitCount_ = 0;
  }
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
