// SmallWindowSearch: the encoder's search while the window holds only its first few hundred
// bytes. It keeps one bit set of positions per byte value, which costs far less to set up
// than the MatchFinder's index, so the many small subentries of a data file never build that
// index. Owned by CompressionEngineX; it picks exactly the token of findMatchReference.
#ifndef MRNX_LZSS_SMALL_WINDOW_SEARCH_H_
#define MRNX_LZSS_SMALL_WINDOW_SEARCH_H_

#include <cstdint>

#include "lzss/match.h"

namespace mrnx::lzss {

class SmallWindowSearch {
 public:
  // The window fill from which the engine searches through the MatchFinder instead.
  static constexpr int kIndexFromFill = 256;

  // Records `count` bytes stored at window positions first, first + 1, ...; `first` is below
  // kIndexFromFill, so no position reaches kIndexFromFill + 16 and the window has not wrapped.
  void record(int first, const std::uint8_t* bytes, int count) {
    for (int k = 0; k < count; ++k) {
      const int p = first + k;
      std::uint64_t* positions = positionsOf(bytes[k]);
      positions[p >> 6] |= std::uint64_t{1} << (p & 63);
    }
  }

  // The token for the `count` (2..16) waiting bytes in `lookahead` (readable for 16 bytes) on
  // a window of `windowFill` bytes, every one of them recorded; a match shorter than
  // kMinMatchLength comes back with length 0.
  Match find(const std::uint8_t* window, int windowFill, const std::uint8_t* lookahead,
             int count) const;

 private:
  static constexpr int kWords = (kIndexFromFill + kLookaheadSize + 63) / 64;

  bool seen(std::uint8_t b) const { return (seen_[b >> 6] >> (b & 63) & 1) != 0; }
  // The positions of `b`, cleared when `b` is first recorded: a new search sets up 32 bytes
  // instead of a set for every byte value, as subentries hold few of them.
  std::uint64_t* positionsOf(std::uint8_t b) {
    if (!seen(b)) {
      seen_[b >> 6] |= std::uint64_t{1} << (b & 63);
      for (std::uint64_t& word : positionsOf_[b]) word = 0;
    }
    return positionsOf_[b];
  }

  // Bit b of the words: byte value b was recorded, so its set below is in use.
  std::uint64_t seen_[4] = {};
  // Bit p of positionsOf_[b] is set when window position p holds b.
  std::uint64_t positionsOf_[256][kWords];
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_SMALL_WINDOW_SEARCH_H_
