// MatchFinder: the indexed match search of the encoder. It picks exactly the token of the
// exhaustive scan (findMatchReference) but keeps the window indexed as bytes are stored, so a
// token costs a few list steps or a few bit-set passes instead of up to 4096 x 16 comparisons.
// Owned by CompressionEngineX while it encodes; about 400 KB, so it lives on the heap.
#ifndef MRNX_LZSS_MATCH_FINDER_H_
#define MRNX_LZSS_MATCH_FINDER_H_

#include <cstdint>

#include "lzss/match.h"

namespace mrnx::lzss {

class MatchFinder {
 public:
  MatchFinder();

  // Records that window[p] now holds its new byte. `replaced` tells that the window was full,
  // so the byte `old` left position p. Called after every store, in store order.
  void update(const std::uint8_t* window, int p, bool replaced, std::uint8_t old);

  // The token for `count` (2..16) waiting bytes, the same as findMatchReference gives on the
  // window as it stands.
  Match find(const std::uint8_t* window, int windowFill, const std::uint8_t* lookahead,
             int count) const;

 private:
  static constexpr int kWords = kWindowSize / 64;
  // Positions from which a 16-byte match stays below the end of the filled window; only the
  // last 15 positions can wrap, and those are checked one by one.
  static constexpr int kLinearLimit = kWindowSize - (kLookaheadSize - 1);
  // Pairs with at most this many positions are checked one by one; more go through the sets.
  static constexpr int kListLimit = 48;

  void link(int position, std::uint16_t key);
  void unlink(int position);
  Match findInList(const std::uint8_t* window, const std::uint8_t* lookahead, int count,
                   std::uint16_t key) const;
  Match findInSets(const std::uint8_t* lookahead, int count) const;

  // One bit per window position for each byte value; a spare zero word lets the sets be read
  // shifted by up to 63 bits without a bounds test.
  std::uint64_t positionSet_[256][kWords + 1];
  // Eligible positions (below eligible_) on doubly linked lists by the pair of bytes they
  // start; pairCount_ counts each list.
  std::int16_t pairHead_[65536];
  std::uint16_t pairCount_[65536];
  std::int16_t pairNext_[kWindowSize];
  std::int16_t pairPrev_[kWindowSize];
  std::uint16_t pairKey_[kWindowSize];
  int eligible_ = 0;
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_MATCH_FINDER_H_
