// The indexed match search. Positions below the linear limit are found through byte-pair
// lists when a pair is rare and through intersected position sets when it is common; the
// last 15 filled positions, whose matches may wrap modulo windowFill, are compared directly.
#include "lzss/match_finder.h"

#include <bit>
#include <cstring>

namespace mrnx::lzss {
namespace {

// Length of the common prefix of a and b, at most `count` (up to 16) bytes.
inline int commonLength(const std::uint8_t* a, const std::uint8_t* b, int count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    std::uint64_t diff = x ^ y;
    int length;
    if (diff != 0) {
      length = std::countr_zero(diff) / 8;
    } else {
      std::memcpy(&x, a + 8, 8);
      std::memcpy(&y, b + 8, 8);
      diff = x ^ y;
      length = diff != 0 ? 8 + std::countr_zero(diff) / 8 : 16;
    }
    return length < count ? length : count;
  } else {
    int length = 0;
    while (length < count && a[length] == b[length]) ++length;
    return length;
  }
}

// Word w of `set` shifted down by `shift` (1..63) bits across the word boundary.
inline std::uint64_t shifted(const std::uint64_t* set, int w, int shift) {
  return (set[w] >> shift) | (set[w + 1] << (64 - shift));
}

}  // namespace

MatchFinder::MatchFinder() {
  std::memset(positionSet_, 0, sizeof positionSet_);
  std::memset(pairHead_, 0xFF, sizeof pairHead_);
  std::memset(pairCount_, 0, sizeof pairCount_);
}

void MatchFinder::link(int position, std::uint16_t key) {
  const std::int16_t first = pairHead_[key];
  pairNext_[position] = first;
  pairPrev_[position] = -1;
  if (first >= 0) pairPrev_[first] = static_cast<std::int16_t>(position);
  pairHead_[key] = static_cast<std::int16_t>(position);
  pairKey_[position] = key;
  ++pairCount_[key];
}

void MatchFinder::unlink(int position) {
  const std::uint16_t key = pairKey_[position];
  const std::int16_t before = pairPrev_[position];
  const std::int16_t after = pairNext_[position];
  if (before >= 0) {
    pairNext_[before] = after;
  } else {
    pairHead_[key] = after;
  }
  if (after >= 0) pairPrev_[after] = before;
  --pairCount_[key];
}

void MatchFinder::update(const std::uint8_t* window, int p, bool replaced, std::uint8_t old) {
  const std::uint64_t bit = std::uint64_t{1} << (p & 63);
  if (replaced) positionSet_[old][p >> 6] &= ~bit;
  positionSet_[window[p]][p >> 6] |= bit;
  if (!replaced) {
    // Filling: position p - 15 now has 15 stored bytes behind it and joins the lists.
    const int q = p - (kLookaheadSize - 1);
    if (q >= 0) {
      link(q, static_cast<std::uint16_t>(window[q] << 8 | window[q + 1]));
      eligible_ = q + 1;
    }
    return;
  }
  // The pairs starting at p - 1 and at p changed.
  if (p >= 1 && p - 1 < kLinearLimit) {
    unlink(p - 1);
    link(p - 1, static_cast<std::uint16_t>(window[p - 1] << 8 | window[p]));
  }
  if (p < kLinearLimit) {
    unlink(p);
    link(p, static_cast<std::uint16_t>(window[p] << 8 | window[p + 1]));
  }
}

Match MatchFinder::findInList(const std::uint8_t* window, const std::uint8_t* lookahead,
                              int count, std::uint16_t key) const {
  Match best;
  for (int i = pairHead_[key]; i >= 0; i = pairNext_[i]) {
    const int length = commonLength(window + i, lookahead, count);
    if (length > best.length || (length == best.length && i < best.position)) {
      best.position = i;
      best.length = length;
    }
  }
  return best;
}

Match MatchFinder::findInSets(const std::uint8_t* lookahead, int count) const {
  // candidates holds the positions matching the first `length` waiting bytes; each pass keeps
  // those that also match the next byte, until a pass would keep none.
  std::uint64_t candidates[kWords];
  const std::uint64_t* first = positionSet_[lookahead[0]];
  const std::uint64_t* second = positionSet_[lookahead[1]];
  const int words = (eligible_ + 63) / 64;
  int lo = words;
  int hi = 0;
  for (int w = 0; w < words; ++w) {
    candidates[w] = first[w] & shifted(second, w, 1);
    if (candidates[w] != 0) {
      if (lo > w) lo = w;
      hi = w + 1;
    }
  }
  if (eligible_ % 64 != 0 && hi == words) {
    candidates[words - 1] &= (std::uint64_t{1} << (eligible_ % 64)) - 1;
    while (hi > lo && candidates[hi - 1] == 0) --hi;
  }
  if (lo >= hi) return Match{};
  int length = 2;
  for (; length < count; ++length) {
    const std::uint64_t* next = positionSet_[lookahead[length]];
    std::uint64_t any = 0;
    std::uint64_t kept[kWords];
    for (int w = lo; w < hi; ++w) {
      kept[w] = candidates[w] & shifted(next, w, length);
      any |= kept[w];
    }
    if (any == 0) break;
    while (kept[lo] == 0) ++lo;
    while (kept[hi - 1] == 0) --hi;
    std::memcpy(candidates + lo, kept + lo, sizeof(std::uint64_t) * (hi - lo));
  }
  return Match{lo * 64 + std::countr_zero(candidates[lo]), length};
}

Match MatchFinder::find(const std::uint8_t* window, int windowFill, const std::uint8_t* lookahead,
                        int count) const {
  Match best;
  const std::uint16_t key = static_cast<std::uint16_t>(lookahead[0] << 8 | lookahead[1]);
  const int candidates = pairCount_[key];
  if (candidates > 0) {
    best = candidates <= kListLimit ? findInList(window, lookahead, count, key)
                                    : findInSets(lookahead, count);
  }
  if (best.length == count) return best;
  // The last positions lie above every eligible one, so they win only by being longer.
  for (int i = eligible_; i < windowFill; ++i) {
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
