// PositionSets: one bit per window position for each byte value. The match search falls back
// on them when a chain is too long to walk: intersecting the sets of the waiting bytes, each
// shifted by its place in the lookahead, leaves the positions that match, lowest first.
#ifndef MRNX_LZSS_POSITION_SETS_H_
#define MRNX_LZSS_POSITION_SETS_H_

#include <cstdint>

#include "lzss/match.h"

namespace mrnx::lzss {

class PositionSets {
 public:
  // The sets are empty until the first catch-up.
  PositionSets() = default;

  // Brings the sets up to the window after `behind` more bytes were stored, the last of them
  // just before `writePos`. The sets keep their own copy of the window, so they are updated
  // only when a search needs them: a long stretch of tokens that never asks costs nothing.
  void catchUp(const std::uint8_t* window, int writePos, std::uint32_t behind);

  // The longest match of the `count` (2..16) waiting bytes among positions below `eligible`,
  // the lowest position among equally long ones. Every position below `eligible` must have 16
  // stored bytes behind it without a wrap. Length 0 when none matches two bytes.
  Match longest(const std::uint8_t* window, int eligible, const std::uint8_t* lookahead,
                int count) const;

  // The bits of positions 64w..64w+63 that hold `byte`.
  std::uint64_t word(std::uint8_t byte, int w) const { return sets_[byte][w]; }

 private:
  static constexpr int kWords = kWindowSize / 64;
  // Candidates tried in position order for a full-length match before the intersecting passes.
  static constexpr int kProbeLimit = 4;

  // A spare zero word lets the sets be read shifted by up to 63 bits without a bounds test.
  std::uint64_t sets_[256][kWords + 1];
  // Bit w is set when word w of the byte's set is not zero.
  std::uint64_t occupied_[256];
  // The window as the sets hold it, and how many positions (from 0) they hold.
  std::uint8_t seen_[kWindowSize];
  int covered_ = 0;
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_POSITION_SETS_H_
