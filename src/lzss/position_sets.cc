// The intersecting search over the position sets.
#include "lzss/position_sets.h"

#include <bit>
#include <cstring>

namespace mrnx::lzss {
namespace {

// Word w of `set` shifted down by `shift` (1..63) bits across the word boundary.
inline std::uint64_t shifted(const std::uint64_t* set, int w, int shift) {
  return (set[w] >> shift) | (set[w + 1] << (64 - shift));
}

}  // namespace

void PositionSets::catchUp(const std::uint8_t* window, int writePos, std::uint32_t behind) {
  if (covered_ == 0) {
    // The first catch-up: most encodes never get here, so the sets are cleared only now.
    std::memset(sets_, 0, sizeof sets_);
    std::memset(occupied_, 0, sizeof occupied_);
  }
  // Positions are independent of each other, so they may be visited in any order. The ones
  // from covered_ on are new: they are reached in increasing order, as the window fills.
  const auto update = [&](int p) {
    const std::uint8_t byte = window[p];
    const int w = p >> 6;
    const std::uint64_t bit = std::uint64_t{1} << (p & 63);
    if (p < covered_) {
      const std::uint8_t old = seen_[p];
      if (old == byte) return;
      sets_[old][w] &= ~bit;
      if (sets_[old][w] == 0) occupied_[old] &= ~(std::uint64_t{1} << w);
    } else {
      covered_ = p + 1;
    }
    seen_[p] = byte;
    sets_[byte][w] |= bit;
    occupied_[byte] |= std::uint64_t{1} << w;
  };
  if (behind >= kWindowSize) {
    // A whole window behind, the window is full and every position may have changed: empty
    // each word that held a position, then file every position afresh.
    for (int p = 0; p < covered_; ++p) {
      sets_[seen_[p]][p >> 6] = 0;
      occupied_[seen_[p]] = 0;
    }
    for (int p = 0; p < kWindowSize; ++p) {
      sets_[window[p]][p >> 6] |= std::uint64_t{1} << (p & 63);
      occupied_[window[p]] |= std::uint64_t{1} << (p >> 6);
    }
    std::memcpy(seen_, window, kWindowSize);
    covered_ = kWindowSize;
    return;
  }
  // The positions stored since the last catch-up, which end just before writePos; while the
  // window fills they start at covered_.
  const int n = static_cast<int>(behind);
  for (int k = 0, p = (writePos - n) & (kWindowSize - 1); k < n; ++k) {
    update(p);
    p = (p + 1) & (kWindowSize - 1);
  }
}

Match PositionSets::longest(const std::uint8_t* window, int eligible, const std::uint8_t* lookahead,
                            int count) const {
  // The candidates are the positions matching the first `length` waiting bytes, kept as their
  // nonzero words (word index and bits) in position order. Each pass keeps those that also
  // match the next two bytes, or the next one, until none would be kept; a pass costs one
  // step per word still holding a candidate, so the sets thin out quickly.
  int index[kWords];
  std::uint64_t bits[kWords];
  int words = 0;
  const std::uint64_t* first = sets_[lookahead[0]];
  const std::uint64_t* second = sets_[lookahead[1]];
  const int total = (eligible + 63) / 64;
  // A pair at a position of word w has its second byte in word w or w + 1.
  const std::uint64_t secondWords = occupied_[lookahead[1]];
  std::uint64_t candidates = occupied_[lookahead[0]] & (secondWords | secondWords >> 1);
  if (total < 64) candidates &= (std::uint64_t{1} << total) - 1;
  int probes = 0;
  for (; candidates != 0; candidates &= candidates - 1) {
    const int w = std::countr_zero(candidates);
    std::uint64_t m = first[w] & shifted(second, w, 1);
    if (w == total - 1 && eligible % 64 != 0) m &= (std::uint64_t{1} << (eligible % 64)) - 1;
    if (m == 0) continue;
    index[words] = w;
    bits[words] = m;
    ++words;
    // The first full-length match in position order is the answer; long runs end here.
    for (; m != 0 && probes < kProbeLimit; m &= m - 1, ++probes) {
      const int i = w * 64 + std::countr_zero(m);
      if (commonLength(window + i, lookahead, count) == count) return Match{i, count};
    }
  }
  if (words == 0) return Match{};
  int length = 2;
  std::uint64_t kept[kWords];
  while (length < count) {
    const std::uint64_t* next = sets_[lookahead[length]];
    std::uint64_t any = 0;
    int step = 1;
    if (length + 1 < count) {
      const std::uint64_t* after = sets_[lookahead[length + 1]];
      for (int k = 0; k < words; ++k) {
        kept[k] = bits[k] & shifted(next, index[k], length) & shifted(after, index[k], length + 1);
        any |= kept[k];
      }
      step = 2;
    }
    if (any == 0) {
      for (int k = 0; k < words; ++k) {
        kept[k] = bits[k] & shifted(next, index[k], length);
        any |= kept[k];
      }
      step = 1;
      if (any == 0) break;
    }
    length += step;
    int left = 0;
    for (int k = 0; k < words; ++k) {
      index[left] = index[k];
      bits[left] = kept[k];
      left += kept[k] != 0;
    }
    words = left;
  }
  return Match{index[0] * 64 + std::countr_zero(bits[0]), length};
}

}  // namespace mrnx::lzss
