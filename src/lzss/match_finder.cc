// The indexed match search. Positions below the linear limit are found through three-byte
// lists when the three bytes are rare and through intersected position sets when they are
// common; the last 15 filled positions, whose matches may wrap modulo windowFill, and the two
// newest positions of a full window, not yet listed, are compared directly.
#include "lzss/match_finder.h"

#include <bit>
#include <cstring>

namespace mrnx::lzss {
namespace {

// Word w of `set` shifted down by `shift` (1..63) bits across the word boundary.
inline std::uint64_t shifted(const std::uint64_t* set, int w, int shift) {
  return (set[w] >> shift) | (set[w + 1] << (64 - shift));
}

}  // namespace

MatchFinder::MatchFinder() {
  std::memset(positionSet_, 0, sizeof positionSet_);
  std::memset(occupied_, 0, sizeof occupied_);
  for (List& list : lists_) list = List{-1, 0};
  std::memset(linked_, 0, sizeof linked_);
  std::memset(pairCount_, 0, sizeof pairCount_);
}

void MatchFinder::link(int position, std::uint16_t key, std::uint16_t pair) {
  List& list = lists_[key];
  next_[position] = list.head;
  prev_[position] = -1;
  if (list.head >= 0) prev_[list.head] = static_cast<std::int16_t>(position);
  list.head = static_cast<std::int16_t>(position);
  ++list.count;
  key_[position] = key;
  pair_[position] = pair;
  if (pairCount_[pair] != 255) ++pairCount_[pair];
  linked_[position] = true;
}

void MatchFinder::unlink(int position) {
  List& list = lists_[key_[position]];
  const std::int16_t before = prev_[position];
  const std::int16_t after = next_[position];
  if (before >= 0) {
    next_[before] = after;
  } else {
    list.head = after;
  }
  if (after >= 0) prev_[after] = before;
  --list.count;
  if (pairCount_[pair_[position]] != 255) --pairCount_[pair_[position]];
  linked_[position] = false;
}

void MatchFinder::store(const std::uint8_t* window, int p, std::uint8_t byte, bool replaced,
                        std::uint8_t old, std::uint32_t recent) {
  const int w = p >> 6;
  const std::uint64_t bit = std::uint64_t{1} << (p & 63);
  if (replaced) {
    positionSet_[old][w] &= ~bit;
    if (positionSet_[old][w] == 0) occupied_[old] &= ~(std::uint64_t{1} << w);
  }
  positionSet_[byte][w] |= bit;
  occupied_[byte] |= std::uint64_t{1} << w;
  if (replaced) {
    settle(p, recent);
    return;
  }
  // Filling: position p - 15 now has 15 stored bytes behind it and joins the lists.
  const int q = p - (kLookaheadSize - 1);
  if (q >= 0) {
    const std::uint32_t three = threeAt(window + q);
    link(q, keyOf(three), static_cast<std::uint16_t>(three >> 8));
    eligible_ = q + 1;
  }
}

// Makes position i the best match when it matches longer, or equally long at a lower position.
inline void MatchFinder::better(const std::uint8_t* window, const std::uint8_t* lookahead,
                                int count, int i, Match* best) const {
  const int length = commonLength(window + i, lookahead, count);
  if (length > best->length || (length == best->length && i < best->position)) {
    best->position = i;
    best->length = length;
  }
}

Match MatchFinder::findInList(const std::uint8_t* window, const std::uint8_t* lookahead, int count,
                              const List& list) const {
  // Longer first, then lower: the score orders candidates as the scan does, and taking its
  // maximum needs no branch that random lengths would mispredict.
  int bestScore = -1;
  for (int i = list.head; i >= 0; i = next_[i]) {
    const int score = commonLength(window + i, lookahead, count) << 12 | (kWindowSize - 1 - i);
    bestScore = score > bestScore ? score : bestScore;
  }
  if (bestScore < 0) return Match{};
  return Match{kWindowSize - 1 - (bestScore & (kWindowSize - 1)), bestScore >> 12};
}

// The lowest eligible position whose two bytes equal the first two waiting bytes, or -1.
int MatchFinder::lowestPair(const std::uint8_t* lookahead) const {
  const std::uint64_t* first = positionSet_[lookahead[0]];
  const std::uint64_t* second = positionSet_[lookahead[1]];
  // A pair at a position of word w has its second byte in word w or w + 1.
  const std::uint64_t secondWords = occupied_[lookahead[1]];
  std::uint64_t words = occupied_[lookahead[0]] & (secondWords | secondWords >> 1);
  const int last = (eligible_ + 63) / 64 - 1;
  for (; words != 0; words &= words - 1) {
    const int w = std::countr_zero(words);
    if (w > last) break;
    std::uint64_t m = first[w] & shifted(second, w, 1);
    if (w == last && eligible_ % 64 != 0) m &= (std::uint64_t{1} << (eligible_ % 64)) - 1;
    if (m != 0) return w * 64 + std::countr_zero(m);
  }
  return -1;
}

Match MatchFinder::findInSets(const std::uint8_t* window, const std::uint8_t* lookahead,
                              int count) const {
  // The candidates are the positions matching the first `length` waiting bytes, kept as their
  // nonzero words (word index and bits) in position order. Each pass keeps those that also
  // match the next two bytes, or the next one, until none would be kept; a pass costs one
  // step per word still holding a candidate, so the sets thin out quickly.
  int index[kWords];
  std::uint64_t bits[kWords];
  int words = 0;
  const std::uint64_t* first = positionSet_[lookahead[0]];
  const std::uint64_t* second = positionSet_[lookahead[1]];
  const int total = (eligible_ + 63) / 64;
  int probes = 0;
  for (int w = 0; w < total; ++w) {
    std::uint64_t m = first[w] & shifted(second, w, 1);
    if (w == total - 1 && eligible_ % 64 != 0) m &= (std::uint64_t{1} << (eligible_ % 64)) - 1;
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
    const std::uint64_t* next = positionSet_[lookahead[length]];
    std::uint64_t any = 0;
    int step = 1;
    if (length + 1 < count) {
      const std::uint64_t* after = positionSet_[lookahead[length + 1]];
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

Match MatchFinder::find(const std::uint8_t* window, int windowFill, int writePos,
                        const std::uint8_t* lookahead, int count) const {
  Match best;
  const List* list = count >= 3 ? &lists_[keyOf(threeAt(lookahead))] : nullptr;
  if (list != nullptr && list->count > kListLimit) {
    // Common bytes: the sets cover every eligible position, the newest two included.
    best = findInSets(window, lookahead, count);
  } else {
    if (windowFill == kWindowSize) {
      // The two newest positions may not be listed yet.
      for (int back = 1; back <= 2; ++back) {
        const int i = (writePos - back) & (kWindowSize - 1);
        if (i < kLinearLimit) better(window, lookahead, count, i, &best);
      }
      if (best.length < 2) best = Match{};
    }
    if (pairCount_[lookahead[0] << 8 | lookahead[1]] == 0) {
      // No listed position starts with the first two waiting bytes.
    } else {
      if (list != nullptr && list->count > 0) {
        const Match listed = findInList(window, lookahead, count, *list);
        if (listed.length > best.length ||
            (listed.length == best.length && listed.position < best.position)) {
          best = listed;
        }
      }
      // Hash neighbours and the newest positions may give two-byte matches; the lowest real
      // one wins the tie. A stale count may promise a pair that is gone.
      if (best.length < 3) {
        const int i = lowestPair(lookahead);
        best = i >= 0 ? Match{i, 2} : Match{};
      }
    }
  }
  if (best.length == count) return best;
  // The last positions lie above every eligible one, so they win only by being longer. The
  // set of the first waiting byte tells which of them can start a match at all.
  const std::uint64_t* first = positionSet_[lookahead[0]];
  for (int w = eligible_ >> 6; w * 64 < windowFill; ++w) {
    std::uint64_t m = first[w];
    if ((eligible_ >> 6) == w) m &= ~std::uint64_t{0} << (eligible_ & 63);
    for (; m != 0; m &= m - 1) {
      const int i = w * 64 + std::countr_zero(m);
      int length = 1;
      if (windowFill == kWindowSize) {
        while (length < count && window[(i + length) & (kWindowSize - 1)] == lookahead[length]) {
          ++length;
        }
      } else {
        while (length < count && window[(i + length) % windowFill] == lookahead[length]) ++length;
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
