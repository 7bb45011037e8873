// The small-window search: the positions holding the first waiting byte, in increasing order.
#include "lzss/small_window_search.h"

#include <bit>

namespace mrnx::lzss {

Match SmallWindowSearch::find(const std::uint8_t* window, int windowFill,
                              const std::uint8_t* lookahead, int count) const {
  // Candidates are visited in increasing position, so the longest match at the lowest
  // position wins, as in the scan.
  Match best;
  const std::uint64_t* words = positionsOf_[lookahead[0]];
  for (int w = 0; w < kWords; ++w) {
    for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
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
