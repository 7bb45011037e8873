// The small-input LZW encoder. It follows the engine's plain encoder step: a match grows while
// its node has a child for the next byte; when it cannot, the match's code goes out at the
// current width, then the learning cursor walks the match's bytes, adding the entry it lacks
// at each step (which may widen the codes) and restarting at the byte's top-level entry.
#include "lzw/small_string_encoder.h"

#include <bit>

#include "lzw/comp_node.h"

namespace mrnx::lzw {
namespace {

// Mode 0 seeds every byte in order behind the root, which is byte 0: each byte's top-level
// code is the byte itself, which saves a load a byte.
template <int kMode>
std::uint32_t topOf(const std::uint16_t* top, std::uint32_t b) {
  return kMode == 0 ? b : top[b];
}

// The low 32 bits of `bits` into out[0..3], the lowest first.
void putWord(std::uint8_t* out, std::uint64_t bits) {
  for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(bits >> (8 * k));
}

}  // namespace

SmallStringEncoder::SmallStringEncoder() = default;

std::uint8_t* SmallStringEncoder::encode(std::uint16_t mode, const std::uint8_t* bytes,
                                         std::size_t n, std::uint8_t* out) {
  if (n == 0) return out;  // nothing fed: the count alone
  // Each seeding's own encodeIn starts the dictionary, so that this stays a plain jump.
  switch (mode) {
    case 1: return encodeIn<1>(bytes, n, out);
    case 2: return encodeIn<2>(bytes, n, out);
    case 3: return encodeIn<3>(bytes, n, out);
    default: return encodeIn<0>(bytes, n, out);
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
  // The steps of one-byte matches run here, the state in locals so that the loop keeps it
  // in registers: the match cur (one byte, p[-1]) ends unless rows hold its child for *p;
  // then learning gives the cursor, the last match, the child for the match's only byte
  // (the entry learnAt) unless it has one; then the next match starts at *p. Every other
  // step goes through runSteps.
  dictionary_.start();
  SmallDictionary::Tables& tables = dictionary_.tables();
  std::uint32_t* const rows = tables.rows;
  const std::uint16_t* const top = tables.topLevel[kMode];
  const std::uint32_t current = dictionary_.rowCurrent();
  const std::uint8_t* const end = bytes + n;
  std::uint64_t bits = 0;  // the code stream, as CodeWriter keeps it
  std::uint64_t held = 0;
  std::uint64_t width = dictionary_.seedWidth(kMode);
  auto flush = [&] {
    if (held >= 32) {
      putWord(out, bits);
      out += 4;
      bits >>= 32;
      held -= 32;
    }
  };
  // The first match is the first byte alone, since nothing is learned yet, and nothing is
  // learned at its end: the learning cursor, which stood nowhere, walks to the match's node.
  std::uint64_t cur = topOf<kMode>(top, bytes[0]);
  if (kMode != 0 && cur == kNoNode) return nullptr;
  if (n > 1) {
    bits = cur;
    held = width;
    const std::uint64_t first = cur;
    cur = topOf<kMode>(top, bytes[1]);
    if (kMode != 0 && cur == kNoNode) return nullptr;
    const std::uint8_t* p = bytes + 2;
    std::uint64_t learnAt = first << 8 | bytes[1];
    // The next code to give, with the generation.
    std::uint32_t next = current | dictionary_.seedCount(kMode);
    if (kMode == 0 && (next & (next - 1) & 0xFFFF) == 0 && n > 2) {
      // Mode 0 seeds 256 codes: the first learned code is a power of two, and the codes
      // after it are a bit wider. The step at the third byte gives it, and nothing is
      // learned before it, so its match does not grow and its cursor has no child: it is
      // taken here, outside the loop's stretches. (The loop finds the cursor's child if the
      // three bytes are equal.)
      rows[learnAt] = next++;
      bits |= cur << held;
      held += width;
      ++width;
      learnAt = cur << 8 | bytes[2];
      cur = topOf<kMode>(top, bytes[2]);
      if (kMode != 0 && cur == kNoNode) return nullptr;
      p = bytes + 3;
    }
    enum class Ended { kEnd, kGrows, kLearned, kOutside };
    for (;;) {
      Ended ended = Ended::kEnd;
      // While the cursor is known to have no child for the match's byte, a step spares that
      // test: learning goes first, and is undone if the match grows after all. The step at
      // *q leaves its bits waiting; it is false when the steps end there: before the step
      // when the match grows, after it when the cursor has the child for the next step's
      // byte, learned just now (three equal bytes in a row), so that the next step is the
      // general one.
      auto step = [&](const std::uint8_t* q) {
        rows[learnAt] = next++;
        const std::uint64_t b = *q;
        const std::uint64_t lookAt = cur << 8 | b;
        auto take = [&] {
          bits |= cur << held;
          held += width;
          learnAt = lookAt;
          cur = topOf<kMode>(top, static_cast<std::uint32_t>(b));
        };
        if (rows[lookAt] >= current) [[unlikely]] {
          if (lookAt != learnAt) {
            rows[learnAt] = 0;
            --next;
            ended = Ended::kGrows;
            return false;
          }
          take();
          ended = kMode != 0 && cur == kNoNode ? Ended::kOutside : Ended::kLearned;
          return false;
        }
        take();
        if (kMode != 0 && cur == kNoNode) [[unlikely]] {
          ended = Ended::kOutside;
          return false;
        }
        return true;
      };
      if (rows[learnAt] >= current) ended = Ended::kLearned;
      while (ended == Ended::kEnd) {
        // Up to the next code that widens the codes, one bit more for the codes after it:
        // codes are given in order from the seeded ones up, and the first code a bit wider
        // is the power of two at or above the number of seeded codes.
        const std::uint32_t code = next & 0xFFFF;
        const std::size_t untilWider = std::bit_ceil(code) - code + 1;
        const bool widens = static_cast<std::size_t>(end - p) >= untilWider;
        const std::uint8_t* const stretchEnd = widens ? p + untilWider : end;
        // Steps in pairs: two codes of at most 11 bits fit behind fewer than 32 waiting
        // bits, so whole words are written once a pair.
        if (((stretchEnd - p) & 1) != 0) {
          if (step(p)) ++p;
          flush();
        }
        if (ended == Ended::kEnd) {
          for (; p != stretchEnd; p += 2) {
            if (!step(p)) break;
            if (!step(p + 1)) {
              ++p;
              break;
            }
            flush();
          }
          flush();
        }
        if (ended == Ended::kLearned) ++p;
        if (p == stretchEnd && widens) ++width;
        if (ended == Ended::kEnd && p == end) break;
      }
      if (ended == Ended::kOutside) return nullptr;
      if (p == end && ended != Ended::kGrows) break;
      std::uint16_t cursor = tables.topLevel[kMode][p[-2]];
      if (ended == Ended::kGrows && end - p > 2) {
        // The match grows to a learned node, `grown`. Mostly it ends at the next byte, and
        // the one-byte match after it at the byte after, which ends the general steps; that
        // case goes here.
        const std::uint32_t seeded = dictionary_.seedCount(kMode);
        const auto grown = static_cast<std::uint16_t>(rows[cur << 8 | *p]);
        const std::uint32_t grownHint = dictionary_.hintOf(grown, seeded);
        if (dictionary_.childOf(grownHint, grown, p[1], seeded) == kNoNode) {
          const std::uint32_t b2 = p[1];
          const std::uint32_t b3 = p[2];
          // The code of `grown`; then the cursor gets its child for the match's first byte,
          // and `grown` is the cursor, with no child for b2.
          auto give = [&] {
            const std::uint32_t code = next++ & 0xFFFF;
            if ((code & (code - 1)) == 0) ++width;
            return code;
          };
          bits |= std::uint64_t{grown} << held;
          held += width;
          flush();
          rows[learnAt] = next;
          give();
          cur = topOf<kMode>(top, b2);
          if (kMode != 0 && cur == kNoNode) return nullptr;
          p += 2;
          cursor = grown;
          if (rows[cur << 8 | b3] < current) {
            // The one-byte match at b2 ends at b3: `grown` gets its child for b2, and the
            // match at b2 is the cursor of the one at b3.
            bits |= cur << held;
            held += width;
            flush();
            dictionary_.add(grownHint, grown, static_cast<std::uint8_t>(b2),
                            static_cast<std::uint16_t>(next & 0xFFFF), seeded);
            give();
            learnAt = cur << 8 | b3;
            cur = topOf<kMode>(top, b3);
            if (kMode != 0 && cur == kNoNode) return nullptr;
            ++p;
            if (p == end) break;
            continue;
          }
        }
      }
      if (ended == Ended::kLearned) {
        // The cursor has its child for the match's byte: unless the match grows, the cursor
        // takes the byte, moving to that child, a learned node, and the chain of one-byte
        // matches ends.
        const std::uint32_t b = *p;
        if (rows[cur << 8 | b] < current) {
          bits |= cur << held;
          held += width;
          flush();
          cursor = static_cast<std::uint16_t>(rows[learnAt]);
          cur = topOf<kMode>(top, b);
          if (kMode != 0 && cur == kNoNode) return nullptr;
          ++p;
        }
      }
      const Chain at =
          runSteps<kMode>(Chain{p,
                                CodeWriter{out, bits, static_cast<std::uint32_t>(held),
                                           static_cast<std::uint32_t>(width)},
                                next & 0xFFFF, static_cast<std::uint16_t>(cur), cursor, true},
                          end);
      if (!at.ok) return nullptr;
      p = at.p;
      out = at.codes.out;
      bits = at.codes.bits;
      held = at.codes.held;
      width = at.codes.width;
      next = current | at.next;
      cur = at.cur;
      if (p == end) break;
      learnAt = std::uint64_t{at.cursor} << 8 | p[-1];
    }
  }
  // The last match's code, and every bit that waits in whole bytes, the last filled with zero
  // bits: fewer than 64 bits, written as a word into the room's slack.
  bits |= cur << held;
  held += width;
  for (int k = 0; k < 8; ++k) out[k] = static_cast<std::uint8_t>(bits >> (8 * k));
  return out + (held + 7) / 8;
}

}  // namespace mrnx::lzw
