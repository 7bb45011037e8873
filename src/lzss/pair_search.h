// The search over position sets that the small-window search and the small-block encoder
// share: the longest match of the waiting bytes among window positions whose byte is the first
// waiting byte and whose next byte (modulo the fill) is the second one.
#ifndef MRNX_LZSS_PAIR_SEARCH_H_
#define MRNX_LZSS_PAIR_SEARCH_H_

#include <bit>
#include <cstdint>

#include "lzss/match.h"

namespace mrnx::lzss {

// The longest match of the `count` (2..16) bytes of `ahead` (readable for 16 bytes) in the
// first `fill` bytes of `window`, at its lowest position; length 0 when no two bytes match.
// `firsts` and `seconds` are the position sets (bit p: position p holds the byte) of ahead[0]
// and ahead[1] over those bytes.
inline Match findFromPairs(const std::uint8_t* window, int fill, const std::uint64_t* firsts,
                           const std::uint64_t* seconds, const std::uint8_t* ahead, int count) {
  Match best;
  const int last = fill - 1;  // the position followed by position 0
  const bool lastFits = window[last] == ahead[0] && window[0] == ahead[1];
  // Only a position whose next byte is the second waiting byte can give a match of two or
  // more: the first set, and the second moved down one place. Candidates are visited in
  // increasing position, so the longest match at the lowest position wins, as in the scan.
  const int words = (fill + 63) >> 6;  // the words that hold filled positions
  for (int w = 0; w < words; ++w) {
    std::uint64_t next = seconds[w] >> 1;
    if (w + 1 < words) next |= seconds[w + 1] << 63;
    std::uint64_t bits = firsts[w] & next;
    if (lastFits && last >> 6 == w) bits |= std::uint64_t{1} << (last & 63);
    for (; bits != 0; bits &= bits - 1) {
      const int i = w * 64 + std::countr_zero(bits);
      int length;
      if (i + kLookaheadSize <= fill) {
        length = commonLength(window + i, ahead, count);  // no wrap within 16 bytes
      } else {
        length = 1;
        for (int j = i + 1; length < count; ++length, ++j) {
          if (j == fill) j = 0;
          if (window[j] != ahead[length]) break;
        }
      }
      if (length > best.length) {
        best.position = i;
        best.length = length;
        if (length == count) return best;
      }
    }
  }
  return best;
}

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_PAIR_SEARCH_H_
