// The small-window search: the positions holding the first waiting byte, in increasing order.
#include "lzss/small_window_search.h"

#include "lzss/pair_search.h"

namespace mrnx::lzss {

Match SmallWindowSearch::find(const std::uint8_t* window, int windowFill,
                              const std::uint8_t* lookahead, int count) const {
  // A byte value never recorded has no set: no position holds it.
  if (!seen(lookahead[0]) || !seen(lookahead[1])) return Match{};
  return findFromPairs(window, windowFill, positionsOf_[lookahead[0]], positionsOf_[lookahead[1]],
                       lookahead, count);
}

}  // namespace mrnx::lzss
