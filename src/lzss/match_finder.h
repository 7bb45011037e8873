// MatchFinder: the indexed match search of the encoder. It picks exactly the token of the
// exhaustive scan (findMatchReference) but keeps the window indexed as bytes are stored, so a
// token costs a few list steps or a few bit-set passes instead of up to 4096 x 16 comparisons.
// Owned by CompressionEngineX while it encodes; about 300 KB, so it lives on the heap.
#ifndef MRNX_LZSS_MATCH_FINDER_H_
#define MRNX_LZSS_MATCH_FINDER_H_

#include <cstdint>

#include "lzss/match.h"

namespace mrnx::lzss {

class MatchFinder {
 public:
  MatchFinder();

  // Records that the window positions first, first + 1, ... (modulo 4096) now hold `bytes`,
  // `count` of them, stored in that order, where `old` held the bytes they replaced and
  // `fillBefore` is windowFill before the first of them; `unchanged` tells that the window
  // was full and every byte equals the one it replaced. Stores run through the positions
  // in order, which the lists rely on.
  void record(const std::uint8_t* window, int first, const std::uint8_t* bytes, int count,
              int fillBefore, const std::uint8_t* old, bool unchanged) {
    std::uint32_t recent = recent_;
    if (unchanged) {
      // The token rewrote the bytes that were there, as in long runs: every listed position
      // keeps its three bytes, and only the two that were newest need their lists.
      for (int k = 0; k < count; ++k) {
        recent = (recent << 8 | bytes[k]) & 0xFFFFFF;
        if (k < 2) settle((first + k) & (kWindowSize - 1), recent);
      }
      recent_ = recent;
      return;
    }
    for (int k = 0; k < count; ++k) {
      const int p = (first + k) & (kWindowSize - 1);
      const bool replaced = fillBefore + k >= kWindowSize;
      // The last three stored bytes, kept in a register: reading them back from the window
      // right after their single-byte stores would stall.
      recent = (recent << 8 | bytes[k]) & 0xFFFFFF;
      if (replaced && old[k] == bytes[k]) {
        // Nothing moved but the time: only the position leaving the newest two needs its list.
        settle(p, recent);
      } else {
        store(window, p, bytes[k], replaced, old[k], recent);
      }
    }
    recent_ = recent;
  }

  // The token for `count` (2..16) waiting bytes, the same as findMatchReference gives on the
  // window as it stands; `writePos` is the engine's next store position.
  Match find(const std::uint8_t* window, int windowFill, int writePos,
             const std::uint8_t* lookahead, int count) const;

 private:
  static constexpr int kWords = kWindowSize / 64;
  // Positions from which a 16-byte match stays below the end of the filled window; only the
  // last 15 positions can wrap, and those are checked one by one.
  static constexpr int kLinearLimit = kWindowSize - (kLookaheadSize - 1);
  // Lists with at most this many positions are walked; longer ones go through the sets.
  static constexpr int kListLimit = 128;
  // Candidates tried in position order for a full-length match before the set passes.
  static constexpr int kProbeLimit = 4;
  static constexpr int kHashBits = 14;

  struct List {
    std::int16_t head;
    std::uint16_t count;
  };

  // A hash of three bytes, the first in bits 16..23.
  static std::uint16_t keyOf(std::uint32_t three) {
    return static_cast<std::uint16_t>((three * 2654435761u) >> (32 - kHashBits));
  }
  static std::uint32_t threeAt(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[2];
  }
  // Puts position p - 2 of a full window on the list of its current three bytes, which are
  // the last three stored.
  void settle(int p, std::uint32_t recent) {
    const int q = p - 2;
    if (q < 0 || q >= kLinearLimit) return;
    const std::uint16_t key = keyOf(recent);
    const std::uint16_t pair = static_cast<std::uint16_t>(recent >> 8);
    if (linked_[q]) {
      if (key_[q] == key && pair_[q] == pair) return;
      unlink(q);
    }
    link(q, key, pair);
  }
  void store(const std::uint8_t* window, int p, std::uint8_t byte, bool replaced, std::uint8_t old,
             std::uint32_t recent);
  void link(int position, std::uint16_t key, std::uint16_t pair);
  void unlink(int position);
  void better(const std::uint8_t* window, const std::uint8_t* lookahead, int count, int i,
              Match* best) const;
  Match findInList(const std::uint8_t* window, const std::uint8_t* lookahead, int count,
                   const List& list) const;
  int lowestPair(const std::uint8_t* lookahead) const;
  Match findInSets(const std::uint8_t* window, const std::uint8_t* lookahead, int count) const;

  // One bit per window position for each byte value; a spare zero word lets the sets be read
  // shifted by up to 63 bits without a bounds test.
  std::uint64_t positionSet_[256][kWords + 1];
  // Bit w is set when word w of the byte's position set is not zero.
  std::uint64_t occupied_[256];
  // Positions on doubly linked lists by a 16-bit hash of the three bytes they start. Every
  // position below eligible_ is on the list of its current three bytes, except that in a full
  // window the two newest positions may be missing or on a stale list: find checks those two
  // apart, and a stale entry is only an extra candidate, measured on the real bytes.
  List lists_[1 << kHashBits];
  std::int16_t next_[kWindowSize];
  std::int16_t prev_[kWindowSize];
  std::uint16_t key_[kWindowSize];
  // For the listed positions: their first two bytes, and how many start with each pair. A
  // count that reached 255 stays there: it only has to be 0 when no listed position starts
  // with the pair, and a small table stays in the cache.
  std::uint16_t pair_[kWindowSize];
  std::uint8_t pairCount_[65536];
  bool linked_[kWindowSize];
  int eligible_ = 0;
  std::uint32_t recent_ = 0;
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_MATCH_FINDER_H_
