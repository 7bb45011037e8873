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

constexpr std::uint32_t kMoreChildren = 1u << 11;
constexpr std::uint32_t kCodeMask = kMoreChildren - 1;
constexpr std::uint32_t kByteShift = 12;
// What a hint holds of its first child: the generation and the byte.
constexpr std::uint32_t kFirstChildMask = ~(kMoreChildren | kCodeMask);
constexpr std::uint32_t kGenerationMask = ~std::uint32_t{0} << 20;
// The rows of the seeded nodes: 256 bytes for each code below 256.
constexpr std::size_t kRowEntries = std::size_t{256} * 256;

}  // namespace

SmallStringEncoder::SmallStringEncoder() : rows_(std::make_unique<std::uint32_t[]>(kRowEntries)) {
  for (std::uint16_t mode = 0; mode < 4; ++mode) {
    const SeededDictionary& seed = seededDictionary(mode);
    std::memcpy(topLevel_[mode], seed.topLevel, sizeof topLevel_[mode]);
    seedCount_[mode] = static_cast<std::uint32_t>(seed.nodes.size());
    seedWidth_[mode] = seed.codeWidth;
  }
  static_assert(kMaxCodes <= kCodeMask + 1 && kMaxCodes <= 1u << (kGenerationShift - 8) &&
                kGenerationMask == ~0u << kGenerationShift);
  std::memset(hints_, 0, sizeof hints_);
  std::memset(slots_, 0, sizeof slots_);
}

void SmallStringEncoder::nextGeneration() {
  if (++generation_ > kLastGeneration) {
    // Every generation has been used once: the tables are emptied for real, once in so many
    // inputs, and generation 0 stays that of no input.
    std::memset(rows_.get(), 0, kRowEntries * sizeof rows_[0]);
    std::memset(hints_, 0, sizeof hints_);
    std::memset(slots_, 0, sizeof slots_);
    generation_ = 1;
  }
}

std::uint16_t SmallStringEncoder::learnedChild(std::uint32_t hint, std::uint16_t parent,
                                               std::uint8_t b) const {
  const std::uint32_t current = generation_ << kGenerationShift;
  if ((hint & kFirstChildMask) == (current | std::uint32_t{b} << kByteShift)) {
    return static_cast<std::uint16_t>(hint & kCodeMask);
  }
  if ((hint & (kGenerationMask | kMoreChildren)) != (current | kMoreChildren)) return kNoNode;
  const std::uint32_t tag = tagOf(parent, b);
  for (std::uint32_t slot = slotOf(tag);; slot = (slot + 1) & (kSlots - 1)) {
    const Slot& s = slots_[slot];
    if (s.tag == tag) return s.child;
    if ((s.tag >> kGenerationShift) != generation_) return kNoNode;
  }
}

void SmallStringEncoder::addLearnedChild(std::uint32_t hint, std::uint16_t parent, std::uint8_t b,
                                         std::uint16_t code) {
  const std::uint32_t current = generation_ << kGenerationShift;
  if ((hint & kGenerationMask) != current) {  // no child yet
    hints_[parent] = current | std::uint32_t{b} << kByteShift | code;
    return;
  }
  hints_[parent] = hint | kMoreChildren;
  const std::uint32_t tag = tagOf(parent, b);
  std::uint32_t slot = slotOf(tag);
  while ((slots_[slot].tag >> kGenerationShift) == generation_) slot = (slot + 1) & (kSlots - 1);
  slots_[slot] = Slot{tag, code};
}

std::uint8_t* SmallStringEncoder::pack(const std::uint16_t* end, std::uint32_t width,
                                       std::uint8_t* out) const {
  std::uint64_t bits = 0;  // waiting bits, the first in the lowest place
  std::uint32_t held = 0;  // below 8 between codes, so four codes of 11 bits fit behind them
  auto put = [&](std::uint16_t code) {
    bits |= std::uint64_t{code} << held;
    held += width;
  };
  auto flush = [&] {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, &bits, sizeof bits);  // the room has the slack
      out += held >> 3;
      bits >>= held & ~7u;
      held &= 7;
    } else {
      for (; held >= 8; held -= 8, bits >>= 8) *out++ = static_cast<std::uint8_t>(bits);
    }
  };
  const std::uint16_t* code = codes_;
  for (std::size_t k = 0;; ++k, ++width) {
    const std::uint16_t* const to = k < widenCount_ ? codes_ + widenAt_[k] : end;
    for (; to - code >= 4; code += 4) {
      put(code[0]);
      put(code[1]);
      put(code[2]);
      put(code[3]);
      flush();
    }
    for (; code < to; ++code) {
      put(*code);
      flush();
    }
    if (code == end) break;
  }
  if (held > 0) *out++ = static_cast<std::uint8_t>(bits);  // the final flush
  return out;
}

std::uint8_t* SmallStringEncoder::encode(std::uint16_t mode, const std::uint8_t* bytes,
                                         std::size_t n, std::uint8_t* out) {
  if (n == 0) return out;  // nothing fed: the count alone
  nextGeneration();
  widenCount_ = 0;
  switch (mode) {
    case 1: return encodeIn<1>(bytes, n, out);
    case 2: return encodeIn<2>(bytes, n, out);
    case 3: return encodeIn<3>(bytes, n, out);
    default: return encodeIn<0>(bytes, n, out);
  }
}

template <int kMode>
SmallStringEncoder::Chain SmallStringEncoder::runChain(Chain at, const std::uint8_t* end) {
  // The general step for this case: the match cur ends unless rows hold its child for *p;
  // then learning gives the cursor, the last match, the child for the match's only byte,
  // p[-1], unless it has one; then the next match starts at *p.
  const std::uint32_t current = generation_ << kGenerationShift;
  const std::uint16_t* const top = topLevel_[kMode];
  std::uint32_t* const rows = rows_.get();
  const std::uint8_t* p = at.p;
  std::uint16_t cur = at.cur;
  std::uint16_t cursor = at.cursor;
  std::uint32_t next = at.next;
  std::uint16_t* written = at.written;
  // The cursor's entry for the match's byte: where the next code goes.
  std::uint32_t learnAt = std::uint32_t{cursor} << 8 | p[-1];
  for (; p != end; ++p) {
    const std::uint8_t b = *p;
    const std::uint32_t lookAt = std::uint32_t{cur} << 8 | b;
    if (rows[lookAt] >= current) break;  // the match grows
    *written++ = cur;
    if (rows[learnAt] >= current) {
      // The cursor takes the byte: it moves to that child, a learned node, and the chain
      // ends with this step.
      cursor = static_cast<std::uint16_t>(rows[learnAt]);
      cur = top[b];
      return Chain{p + 1, written, next, cur, cursor, cur != kNoNode};
    }
    rows[learnAt] = current | next;
    if ((next & (next - 1)) == 0) {
      widenAt_[widenCount_++] = static_cast<std::uint16_t>(written - codes_);
    }
    ++next;
    learnAt = lookAt;
    cursor = cur;
    cur = top[b];
    if (cur == kNoNode) return Chain{p, written, next, cur, cursor, false};
  }
  return Chain{p, written, next, cur, cursor, true};
}

template <int kMode>
std::uint8_t* SmallStringEncoder::encodeIn(const std::uint8_t* bytes, std::size_t n,
                                           std::uint8_t* out) {
  const std::uint32_t current = generation_ << kGenerationShift;
  const std::uint32_t seeded = seedCount_[kMode];
  const std::uint16_t* const top = topLevel_[kMode];
  std::uint32_t* const rows = rows_.get();
  std::uint32_t next = seeded;  // the next code to give
  std::uint16_t* written = codes_;

  // The child of `parent` for b, or kNoNode; `hint` is the parent's hint when it is learned.
  auto childOf = [&](std::uint32_t hint, std::uint16_t parent, std::uint8_t b) {
    if (parent < seeded) {
      const std::uint32_t entry = rows[std::uint32_t{parent} << 8 | b];
      return entry >= current ? static_cast<std::uint16_t>(entry) : kNoNode;
    }
    return learnedChild(hint, parent, b);
  };
  auto hintOf = [&](std::uint16_t node) { return node < seeded ? 0 : hints_[node]; };
  // giveCode: the next code becomes the child of `parent` (whose hint is `hint`) for b.
  auto give = [&](std::uint32_t hint, std::uint16_t parent, std::uint8_t b) {
    const std::uint32_t code = next++;
    if (parent < seeded) {
      rows[std::uint32_t{parent} << 8 | b] = current | code;
    } else {
      addLearnedChild(hint, parent, b, static_cast<std::uint16_t>(code));
    }
    // Codes are given in order from the seeded ones up, and the first code a bit wider is
    // the power of two at or above the number of seeded codes: the codes written from a
    // power of two on are a bit wider.
    if ((code & (code - 1)) == 0) {
      widenAt_[widenCount_++] = static_cast<std::uint16_t>(written - codes_);
    }
  };

  const std::uint8_t* const end = bytes + n;
  const std::uint8_t* p = bytes + 1;
  std::uint16_t cur = top[bytes[0]];
  if (cur == kNoNode) return nullptr;
  // The first match: nothing is learned at its end, and the learning cursor, which stood
  // nowhere, walks from the match's first byte down to the match's node.
  std::uint32_t hint = 0;  // of cur
  for (; p != end; ++p) {
    hint = hintOf(cur);
    const std::uint16_t child = childOf(hint, cur, *p);
    if (child == kNoNode) break;
    cur = child;
  }
  if (p == end) {
    *written++ = cur;
    return pack(written, seedWidth_[kMode], out);
  }
  // While `known`, the cursor is the last match's node, cursorHint is its hint, and it has no
  // child for the first byte of the current match: the byte the last match could not take,
  // just looked up. Then learning the current match takes no lookup.
  std::uint16_t cursor = cur;
  std::uint32_t cursorHint = hint;
  bool known = true;
  bool chain = p == bytes + 1;    // the match that ended and the cursor are one byte long
  const std::uint8_t* start = p;  // where the current match began
  *written++ = cur;
  cur = top[*p];
  if (cur == kNoNode) return nullptr;
  for (++p; p != end; ++p) {
    if (chain) {
      // A run of one-byte matches, each the cursor of the next, goes the short way.
      const Chain at = runChain<kMode>(Chain{p, written, next, cur, cursor, true}, end);
      if (!at.ok) return nullptr;
      p = at.p;
      written = at.written;
      next = at.next;
      cur = at.cur;
      cursor = at.cursor;
      start = p - 1;
      known = false;
      chain = false;
      if (p == end) break;
    }
    hint = hintOf(cur);
    const std::uint16_t child = childOf(hint, cur, *p);
    if (child != kNoNode) {
      cur = child;
      continue;
    }
    *written++ = cur;
    // Learning the match's bytes. When the cursor cannot take the first of them, that one
    // entry is added and the walk restarts at the first byte; the rest of the match then
    // only walks down the existing path to the match's node.
    std::uint16_t firstChild = kNoNode;
    if (!known) {
      cursorHint = hintOf(cursor);
      firstChild = childOf(cursorHint, cursor, *start);
    }
    if (firstChild == kNoNode) {
      give(cursorHint, cursor, *start);
      // The match's own hint holds unless the entry just made is its child.
      known = cursor != cur;
      chain = start + 1 == p;
      cursor = cur;
      cursorHint = hint;
    } else {
      cursor = firstChild;
      for (const std::uint8_t* k = start + 1; k != p; ++k) {
        const std::uint32_t kHint = hintOf(cursor);
        const std::uint16_t down = childOf(kHint, cursor, *k);
        if (down != kNoNode) {
          cursor = down;
        } else {
          give(kHint, cursor, *k);
          cursor = top[*k];
        }
      }
      known = false;
    }
    start = p;
    cur = top[*p];
    if (cur == kNoNode) return nullptr;
  }
  *written++ = cur;
  return pack(written, seedWidth_[kMode], out);
}

}  // namespace mrnx::lzw
