// The small-window search: the positions holding the first waiting byte, in increasing order.
#include "lzss/small_window_search.h"

#include <bit>

namespace mrnx::lzss {

Match SmallWindowSearch::find(const std::uint8_t* window, int windowFill,
                              const std::uint8_t* lookahead, int count) const {
  Match best;
  if (!seen(lookahead[0]) || !seen(lookahead[1])) return best;
  // Only a position whose next byte (modulo the fill) is the second waiting byte can give a
  // match of two or more: the first set, and the second moved down one place.
  const std::uint64_t* firsts = positionsOf_[lookahead[0]];
  const std::uint64_t* seconds = positionsOf_[lookahead[1]];
  const int last = windowFill - 1;  // the position followed by position 0
  const bool lastFits = window[last] == lookahead[0] && window[0] == lookahead[1];
  // Candidates are visited in increasing position, so the longest match at the lowest
  // position wins, as in the scan.
  const int words = (windowFill + 63) >> 6;  // the words that hold filled positions
  for (int w = 0; w < words; ++w) {
    std::uint64_t next = seconds[w] >> 1;
    if (w + 1 < words) next |= seconds[w + 1] << 63;
    std::uint64_t bits = firsts[w] & next;
    if (lastFits && last >> 6 == w) bits |= std::uint64_t{1} << (last & 63);
    for (; bits != 0; bits &= bits - 1) {
      const int i = w * 64 + std::countr_zero(bits);
      int length;
      if (i + kLookaheadSize <= windowFill) {
        length = commonLength(window + i, lookahead, count);  // no wrap within 16 bytes
      } else {
        length = 1;
        for (int j = i + 1; length < count; ++length, ++j) {
          if (j == windowFill) j = 0;
          if (window[j] != lookahead[length]) break;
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
