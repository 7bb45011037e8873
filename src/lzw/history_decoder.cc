// CompressionEngine::appendCode: decoding into a buffer that holds everything decoded so
// far. Every learned entry is some earlier stretch of that buffer, so its string is copied
// from there in one go rather than spelled from its node up through its parents, and deep
// paths are walked eight levels per step by comparing the history bytes.
#include <cstring>

#include "lzw/compression_engine.h"

namespace mrnx::lzw {
namespace {

// A node at least this many levels deep is also reachable from its ancestor that many levels
// up in one step, once the bytes between them have been compared.
constexpr std::uint32_t kJump = 8;

}  // namespace

DecodeFault CompressionEngine::appendCode(std::uint32_t code, std::vector<std::uint8_t>* out,
                                          std::size_t base) {
  if (depth_.empty()) {
    // The seeded top-level nodes: single bytes, spelled from the node itself.
    depth_.assign(nextCode_, 1);
    origin_.assign(nextCode_, 0);
    jump_.assign(nextCode_, kNoNode);
  }
  if (code >= nextCode_) {
    status_ = kStatusFault;
    decodeFault_ = DecodeFault::kUnknownCode;
    remaining_ = 0;
    return decodeFault_;
  }
  const std::size_t length = depth_[code];
  if (length > remaining_) {
    status_ = kStatusFault;
    decodeFault_ = DecodeFault::kPastCount;
    remaining_ = 0;
    return decodeFault_;
  }
  const std::size_t at = out->size();
  out->resize(at + length);
  std::uint8_t* text = out->data() + at;
  if (length == 1) {
    text[0] = nodes_[code].byteValue;  // a top-level node; the first few nodes stay cached
  } else if (length <= 16) {
    const std::uint8_t* from = out->data() + base + origin_[code];
    for (std::size_t k = 0; k < length; ++k) text[k] = from[k];
  } else {
    std::memcpy(text, out->data() + base + origin_[code], length);
  }
  remaining_ -= static_cast<std::uint32_t>(length);

  // Learn the string, noting where each new entry's string lies: an entry made at byte j is
  // the cursor's string followed by that byte, so it ends at j.
  const std::uint32_t position = static_cast<std::uint32_t>(at - base);
  std::uint16_t cursor = learnCursor_;
  auto giveAt = [this](std::uint16_t parent, std::uint8_t b, std::uint32_t end) {
    const std::uint16_t made = giveCode(parent, b);
    depth_.push_back(static_cast<std::uint16_t>(depth_[parent] + 1));
    origin_.push_back(end - depth_[parent]);
    jump_.push_back(kNoNode);
    if (depth_[made] > kJump) {
      std::uint16_t ancestor = parent;
      for (std::uint32_t k = 1; k < kJump; ++k) ancestor = nodes_[ancestor].parent;
      if (jump_[ancestor] == kNoNode) jump_[ancestor] = made;
    }
  };
  if (cursor == kNoNode) {
    learnCursor_ = static_cast<std::uint16_t>(code);
    return DecodeFault::kNone;
  }
  if (childOf(cursor, text[0]) == kNoNode) {
    // As in learnAtOnce: one new entry, then the walk ends on the decoded node itself.
    if (nextCode_ < kDictionaryFull) giveAt(cursor, text[0], position);
    learnCursor_ = static_cast<std::uint16_t>(code);
    return DecodeFault::kNone;
  }
  const std::uint8_t* history = out->data() + base;
  for (std::size_t j = 0; j < length; ++j) {
    if (cursor != kNoNode) {
      // Down kJump levels at once while the next bytes spell the path to the cursor's
      // recorded descendant; then down first children in a tight loop.
      while (j + kJump <= length && jump_[cursor] != kNoNode) {
        const std::uint16_t target = jump_[cursor];
        const std::uint8_t* path = history + origin_[target] + depth_[target] - kJump;
        if (std::memcmp(path, text + j, kJump) != 0) break;
        cursor = target;
        j += kJump;
      }
      const std::uint32_t* hints = children_.hints();
      while (j < length && ChildIndex::firstChildIs(hints[cursor], text[j])) {
        cursor = static_cast<std::uint16_t>(hints[cursor]);
        ++j;
      }
      if (j == length) break;
    }
    const std::uint8_t b = text[j];
    if (cursor != kNoNode) {
      const std::uint16_t child = childOf(cursor, b);
      if (child != kNoNode) {
        cursor = child;
        continue;
      }
      if (nextCode_ < kDictionaryFull) giveAt(cursor, b, position + static_cast<std::uint32_t>(j));
    }
    cursor = topLevel_[b];
  }
  learnCursor_ = cursor;
  return DecodeFault::kNone;
}

}  // namespace mrnx::lzw
