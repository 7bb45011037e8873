// The exhaustive match scan: the definition of the token choice, kept as the reference that
// the indexed search is tested and benchmarked against, and the fallback when the index
// cannot be allocated.
#include "lzss/match.h"

namespace mrnx::lzss {

Match findMatchReference(const std::uint8_t* window, int windowFill, const std::uint8_t* lookahead,
                         int count) {
  Match best;
  for (int i = 0; i < windowFill; ++i) {
    if (window[i] != lookahead[0]) continue;
    int length = 1;
    while (length < count && window[(i + length) % windowFill] == lookahead[length]) ++length;
    if (length > best.length) {
      best.position = i;
      best.length = length;
      if (length == count) break;
    }
  }
  return best;
}

}  // namespace mrnx::lzss
