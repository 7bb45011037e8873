// The small-input LZW encoder. It follows the engine's plain encoder step: a match grows while
// its node has a child for the next byte; when it cannot, the match's code goes out at the
// current width, then the learning cursor walks the match's bytes, adding the entry it lacks
// at each step (which may widen the codes) and restarting at the byte's top-level entry.
#include "lzw/small_string_encoder.h"

#include <bit>

#include "lzw/comp_node.h"

namespace mrnx::lzw {

SmallStringEncoder::SmallStringEncoder() = default;

std::uint8_t* SmallStringEncoder::encode(std::uint16_t mode, const std::uint8_t* bytes,
                                         std::size_t n, std::uint8_t* out) {
  if (n == 0) return out;  // nothing fed: the count alone
  dictionary_.start();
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
  const std::uint32_t current = dictionary_.rowCurrent();
  const std::uint16_t* const top = dictionary_.topLevel(kMode);
  std::uint32_t* const rows = dictionary_.rows();
  const std::uint8_t* p = at.p;
  CodeWriter codes = at.codes;
  std::uint16_t cur = at.cur;
  // The next code to give, with the generation.
  std::uint32_t next = current | at.next;
  // The cursor's entry for the match's byte: where the next code goes.
  std::uint32_t learnAt = std::uint32_t{at.cursor} << 8 | p[-1];
  auto stop = [&](const std::uint8_t* q, std::uint16_t cursor, bool ok) {
    return Chain{q, codes, next & 0xFFFF, cur, cursor, ok};
  };
  for (;;) {
    // Up to the next code that widens the codes, one bit more for the codes after it:
    // codes are given in order from the seeded ones up, and the first code a bit wider is
    // the power of two at or above the number of seeded codes.
    const std::uint32_t code = next & 0xFFFF;
    const std::size_t untilWider = std::bit_ceil(code) - code + 1;
    const bool widens = static_cast<std::size_t>(end - p) >= untilWider;
    const std::uint8_t* const stretchEnd = widens ? p + untilWider : end;
    for (; p != stretchEnd; ++p) {
      const std::uint8_t b = *p;
      const std::uint32_t lookAt = std::uint32_t{cur} << 8 | b;
      if (rows[lookAt] >= current) return stop(p, top[p[-2]], true);  // the match grows
      codes.put(cur);
      if (rows[learnAt] >= current) {
        // The cursor takes the byte: it moves to that child, a learned node, and the chain
        // ends with this step.
        const auto cursor = static_cast<std::uint16_t>(rows[learnAt]);
        cur = top[b];
        return stop(p + 1, cursor, cur != kNoNode);
      }
      rows[learnAt] = next++;
      learnAt = lookAt;
      cur = top[b];
      if (cur == kNoNode) return stop(p, cur, false);
    }
    if (widens) ++codes.width;
    if (p == end) return stop(p, top[p[-2]], true);
  }
}
template <int kMode>
SmallStringEncoder::Chain SmallStringEncoder::runSteps(Chain at, const std::uint8_t* end) {
  SmallDictionary& d = dictionary_;
  const std::uint32_t seeded = d.seedCount(kMode);
  const std::uint16_t* const top = d.topLevel(kMode);
  const std::uint8_t* p = at.p;
  CodeWriter codes = at.codes;
  std::uint32_t next = at.next;
  std::uint16_t cur = at.cur;
  std::uint16_t cursor = at.cursor;

  auto childOf = [&](std::uint32_t hint, std::uint16_t parent, std::uint8_t b) {
    return d.childOf(hint, parent, b, seeded);
  };
  auto hintOf = [&](std::uint16_t node) { return d.hintOf(node, seeded); };
  // giveCode: the next code becomes the child of `parent` (whose hint is `hint`) for b.
  auto give = [&](std::uint32_t hint, std::uint16_t parent, std::uint8_t b) {
    const std::uint32_t code = next++;
    d.add(hint, parent, b, static_cast<std::uint16_t>(code), seeded);
    // Codes are given in order from the seeded ones up, and the first code a bit wider is
    // the power of two at or above the number of seeded codes: the codes written from a
    // power of two on are a bit wider.
    if ((code & (code - 1)) == 0) ++codes.width;
  };

  // While `known`, the cursor is the last match's node, cursorHint is its hint, and it has no
  // child for the first byte of the current match: the byte the last match could not take,
  // just looked up. Then learning the current match takes no lookup.
  std::uint32_t cursorHint = 0;
  bool known = false;
  const std::uint8_t* start = p - 1;  // where the current match began
  for (; p != end; ++p) {
    const std::uint32_t hint = hintOf(cur);
    const std::uint16_t child = childOf(hint, cur, *p);
    if (child != kNoNode) {
      cur = child;
      continue;
    }
    codes.put(cur);
    // Learning the match's bytes. When the cursor cannot take the first of them, that one
    // entry is added and the walk restarts at the first byte; the rest of the match then
    // only walks down the existing path to the match's node.
    std::uint16_t firstChild = kNoNode;
    if (!known) {
      cursorHint = hintOf(cursor);
      firstChild = childOf(cursorHint, cursor, *start);
    }
    bool chain = false;
    if (firstChild == kNoNode) {
      give(cursorHint, cursor, *start);
      // The match's own hint holds unless the entry just made is its child.
      known = cursor != cur;
      chain = start + 1 == p;  // the match that ended, now the cursor, is one byte long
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
    if (cur == kNoNode) return Chain{p, codes, next, cur, cursor, false};
    // A run of one-byte matches, each the cursor of the next, goes the short way.
    if (chain) return Chain{p + 1, codes, next, cur, cursor, true};
  }
  return Chain{p, codes, next, cur, cursor, true};
}

template <int kMode>
std::uint8_t* SmallStringEncoder::encodeIn(const std::uint8_t* bytes, std::size_t n,
                                           std::uint8_t* out) {
  const std::uint16_t* const top = dictionary_.topLevel(kMode);
  const std::uint8_t* const end = bytes + n;
  // The first match is the first byte alone, since nothing is learned yet, and nothing is
  // learned at its end: the learning cursor, which stood nowhere, walks to the match's node.
  Chain at{bytes + 1,
           CodeWriter{out, 0, 0, dictionary_.seedWidth(kMode)},
           dictionary_.seedCount(kMode),
           top[bytes[0]],
           kNoNode,
           true};
  if (at.cur == kNoNode) return nullptr;
  if (n > 1) {
    at.codes.put(at.cur);
    at.cursor = at.cur;
    at.cur = top[bytes[1]];
    if (at.cur == kNoNode) return nullptr;
    at.p = bytes + 2;
    while (true) {
      at = runChain<kMode>(at, end);
      if (!at.ok) return nullptr;
      if (at.p == end) break;
      at = runSteps<kMode>(at, end);
      if (!at.ok) return nullptr;
      if (at.p == end) break;
    }
  }
  at.codes.put(at.cur);
  return at.codes.finish();
}

}  // namespace mrnx::lzw
