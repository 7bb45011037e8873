// The small-input LZW encoder. It follows the engine's plain encoder step: a match grows while
// its node has a child for the next byte; when it cannot, the match's code goes out at the
// current width, then the learning cursor walks the match's bytes, adding the entry it lacks
// at each step (which may widen the codes) and restarting at the byte's top-level entry.
#include "lzw/small_string_encoder.h"

#include <bit>
#include <cstring>

#include "lzw/comp_node.h"
#include "lzw/seeded_dictionary.h"

namespace mrnx::lzw {
namespace {

// The entries an input teaches, by (parent, byte), in open addressing, with a mark on every
// node that has a child, so that most lookups (a node without children) cost one test. Set up
// in proportion to the input: `codes` nodes at most, about `n` entries.
class LearnedEntries {
 public:
  LearnedEntries(std::size_t n, std::size_t codes) {
    bits_ = 4;
    while ((std::size_t{1} << bits_) < 2 * n + 2) ++bits_;
    mask_ = (std::uint32_t{1} << bits_) - 1;
    std::memset(keys_, 0, sizeof(std::uint32_t) << bits_);
    std::memset(hasChildren_, 0, codes);
  }

  std::uint16_t find(std::uint16_t parent, std::uint8_t b) const {
    if (hasChildren_[parent] == 0) return kNoNode;
    const std::uint32_t key = keyOf(parent, b);
    for (std::uint32_t slot = slotOf(key);; slot = (slot + 1) & mask_) {
      if (keys_[slot] == key) return codes_[slot];
      if (keys_[slot] == 0) return kNoNode;
    }
  }
  // The child of `parent` for b; when there is none, `code` becomes that child and kNoNode
  // comes back.
  std::uint16_t findOrAdd(std::uint16_t parent, std::uint8_t b, std::uint16_t code) {
    const std::uint32_t key = keyOf(parent, b);
    std::uint32_t slot = slotOf(key);
    if (hasChildren_[parent] != 0) {
      for (; keys_[slot] != 0; slot = (slot + 1) & mask_) {
        if (keys_[slot] == key) return codes_[slot];
      }
    } else {
      hasChildren_[parent] = 1;
      while (keys_[slot] != 0) slot = (slot + 1) & mask_;
    }
    keys_[slot] = key;
    codes_[slot] = code;
    return kNoNode;
  }

 private:
  static constexpr std::size_t kMaxSlots = 4 * kSmallStringsLimit;
  static constexpr std::size_t kMaxCodes = std::size_t{1} << 16;  // every code there is
  // A key is never 0: the byte goes above a set bit.
  static std::uint32_t keyOf(std::uint16_t parent, std::uint8_t b) {
    return (std::uint32_t{parent} << 9) | std::uint32_t{b} << 1 | 1;
  }
  std::uint32_t slotOf(std::uint32_t key) const { return (key * 0x9E3779B1u) >> (32 - bits_); }

  int bits_;
  std::uint32_t mask_;
  std::uint32_t keys_[kMaxSlots];
  std::uint16_t codes_[kMaxSlots];
  std::uint8_t hasChildren_[kMaxCodes];
};

}  // namespace

std::uint8_t* encodeSmallStrings(std::uint16_t mode, const std::uint8_t* bytes, std::size_t n,
                                 std::uint8_t* out) {
  if (n == 0) return out;  // nothing fed: the count alone
  const SeededDictionary& seed = seededDictionary(mode);
  const std::uint16_t* top = seed.topLevel;
  std::uint32_t next = static_cast<std::uint32_t>(seed.nodes.size());
  LearnedEntries learned(n, next + n);
  std::uint32_t width = seed.codeWidth;
  std::uint32_t widthLimit = std::uint32_t{1} << width;
  std::uint64_t bits = 0;  // waiting bits, the first in the lowest place
  std::uint32_t held = 0;
  auto emit = [&](std::uint16_t code) {
    bits |= std::uint64_t{code} << held;
    held += width;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, &bits, sizeof bits);  // the room has the slack
      out += held >> 3;
      bits >>= held & ~7u;
      held &= 7;
    } else {
      for (; held >= 8; held -= 8, bits >>= 8) *out++ = static_cast<std::uint8_t>(bits);
    }
  };
  // learnStep: the cursor's child for b, or that child made and the walk restarted at b.
  auto learn = [&](std::uint16_t cursor, std::uint8_t b) {
    if (cursor != kNoNode) {
      const auto code = static_cast<std::uint16_t>(next);
      const std::uint16_t child = learned.findOrAdd(cursor, b, code);
      if (child != kNoNode) return child;
      ++next;
      if (code >= widthLimit) {
        ++width;
        widthLimit <<= 1;
      }
    }
    return top[b];
  };

  std::uint16_t cur = top[bytes[0]];
  if (cur == kNoNode) return nullptr;
  std::uint16_t cursor = kNoNode;
  std::size_t start = 0;  // where the current match began
  for (std::size_t i = 1; i < n; ++i) {
    const std::uint8_t b = bytes[i];
    const std::uint16_t child = learned.find(cur, b);
    if (child != kNoNode) {
      cur = child;
      continue;
    }
    emit(cur);
    for (std::size_t k = start; k < i; ++k) cursor = learn(cursor, bytes[k]);
    start = i;
    cur = top[b];
    if (cur == kNoNode) return nullptr;
  }
  emit(cur);
  if (held > 0) *out++ = static_cast<std::uint8_t>(bits);  // the final flush
  return out;
}

}  // namespace mrnx::lzw
