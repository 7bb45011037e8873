// The indexed match search: the unfiled newest positions directly, then the chains from the
// longest key down, and the position sets when a chain runs too long.
#include "lzss/match_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace mrnx::lzss {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101;  // one in every byte

}  // namespace

// The state of one search: the window, the waiting bytes and the best match so far, scored
// so that a longer match, then a lower position, scores higher.
class MatchFinder::Search {
 public:
  Search(MatchFinder& finder, const std::uint8_t* window, int windowFill, int writePos,
         const std::uint8_t* lookahead, int count)
      : finder_(finder),
        window_(window),
        fill_(windowFill),
        writePos_(writePos),
        linearMax_(windowFill - kLookaheadSize),
        lookahead_(lookahead),
        count_(count) {}

  // A score is length * 4096 - position, so a longer match scores higher, then a lower
  // position. These give it and take it apart.
  static int scoreOf(int length, int position) { return (length << 12) - position; }
  static int lengthOf(int score) { return (score + kWindowSize - 1) >> 12; }
  static int positionOf(int score) { return lengthOf(score) * kWindowSize - score; }

  // Measures the match at window position i and keeps it if it is the best so far.
  void consider(int i) {
    const int score = scoreOf(length(i), i);
    if (score > score_) score_ = score;
  }
  int bestLength() const { return lengthOf(score_); }
  Match best() const {
    if (bestLength() < kMinMatchLength) return Match{};
    return Match{positionOf(score_), bestLength()};
  }

  // Considers every entry of a chain from `at` on; false when the chain holds more than
  // `limit` entries. The hot loop of the encoder: everything it needs is held in locals.
  //
  // The first walk of a search (kBounded false) may meet a full-length match; in a long
  // chain, as in long runs, the sets then find the lowest such position at once, so the walk
  // goes on only a little further. A later walk (kBounded true) follows one of a longer key
  // that found nothing that long: `most` is the longest match it can find. Its entries come
  // newest first, so in a full window their positions fall from just below writePos to 0,
  // then once jump up and fall from 4095 to writePos; a best match of `most` bytes below
  // writePos cannot lose to an entry above it, so the walk ends at the jump.
  template <bool kBounded, class Chain>
  bool walk(const Chain& chain, std::uint32_t at, int limit, int most) {
    const std::uint32_t now = finder_.clock_;
    const std::uint8_t* const window = window_;
    const int linearMax = linearMax_;
    const int count = count_;
    const std::uint64_t ahead0 = littleEndian64(lookahead_);
    const std::uint64_t ahead1 = littleEndian64(lookahead_ + 8);
    int score = score_;
    int previous = kWindowSize;
    for (int steps = 0; now - at <= kWindowSize; at = chain.next(at)) {
      if (++steps > limit) return false;
      const int i = static_cast<int>(at & (kWindowSize - 1));
      if constexpr (kBounded) {
        if (i > previous && lengthOf(score) == most && positionOf(score) < writePos_) {
          break;
        }
        previous = i;
      }
      const int n =
          i <= linearMax ? commonLengthWith(window + i, ahead0, ahead1, count) : length(i);
      const int candidate = scoreOf(n, i);
      score = candidate > score ? candidate : score;
      if constexpr (!kBounded) {
        if (n == count && limit > kFullLengthSteps) {
          limit = steps > kFullLengthSteps ? steps : kFullLengthSteps;
        }
      }
    }
    score_ = score;
    return true;
  }

  // The answer from the position sets alone: every position is on them once they have
  // caught up with the window.
  Match fromSets() {
    finder_.sets_.catchUp(window_, writePos_, finder_.clock_ - finder_.setsClock_);
    finder_.setsClock_ = finder_.clock_;
    const int eligible =
        fill_ == kWindowSize ? kWindowSize - (kLookaheadSize - 1) : fill_ - (kLookaheadSize - 1);
    Match best = finder_.sets_.longest(window_, eligible, lookahead_, count_);
    if (best.length == count_) return best;
    // The last positions lie above every eligible one, so they win only by being longer. The
    // set of the first waiting byte tells which of them can start a match at all.
    for (int w = eligible >> 6; w * 64 < fill_; ++w) {
      std::uint64_t m = finder_.sets_.word(lookahead_[0], w);
      if ((eligible >> 6) == w) m &= ~std::uint64_t{0} << (eligible & 63);
      for (; m != 0; m &= m - 1) {
        const int i = w * 64 + std::countr_zero(m);
        if (i >= fill_) break;
        const int n = length(i);
        if (n > best.length) {
          best = Match{i, n};
          if (n == count_) return best;
        }
      }
    }
    return best.length >= kMinMatchLength ? best : Match{};
  }

 private:
  // The match length at window position i, indexes wrapping modulo the window fill.
  int length(int i) const {
    if (i <= linearMax_) return commonLength(window_ + i, lookahead_, count_);
    int n = 0;
    for (int j = i; n < count_ && window_[j] == lookahead_[n]; ++n) {
      if (++j == fill_) j = 0;
    }
    return n;
  }

  MatchFinder& finder_;
  const std::uint8_t* window_;
  int fill_;
  int writePos_;
  int linearMax_;  // the last position whose 16 bytes follow it without a wrap
  const std::uint8_t* lookahead_;
  int count_;
  int score_ = -kWindowSize;  // below every score
};

void MatchFinder::recordLong(const std::uint8_t* bytes, int count) {
  for (; count > kLookaheadSize; count -= kLookaheadSize, bytes += kLookaheadSize) {
    recordRun(bytes, kLookaheadSize);
  }
  if (count > 0) recordRun(bytes, count);
}

void MatchFinder::recordSpecial(const std::uint8_t* bytes, int n) {
  std::uint64_t recent = recent_;
  const std::uint32_t start = clock_;
  if (start - kFirstOffset < 5) {
    // The first bytes of all: a position is filed only once its key bytes exist.
    clock_ += static_cast<std::uint32_t>(n);
    for (int k = 0; k < n; ++k) {
      recent = recent << 8 | bytes[k];
      const std::uint32_t end = start + static_cast<std::uint32_t>(k) + 1;
      const std::uint32_t stored = end - kFirstOffset;
      if (stored >= 2) {
        markPair(recent, stretchOf(end));
        pairs_.insert(recent, end - 2);
      }
      if (stored >= 3) triples_.insert(recent, end - 3);
      if (stored >= 5) fives_.insert(recent, end - 5);
    }
    recent_ = recent;
    return;
  }
  // The last eight bytes alike: if these are the same byte again, every key is the same.
  // A whole lookahead of them compares as two words (in any byte order, as all are alike).
  const bool same = n == kLookaheadSize
                        ? littleEndian64(bytes) == recent && littleEndian64(bytes + 8) == recent
                        : std::all_of(bytes, bytes + n, [&](std::uint8_t b) {
                            return b == static_cast<std::uint8_t>(recent);
                          });
  if (!same) {
    fileBytes(bytes, n);
    return;
  }
  clock_ += static_cast<std::uint32_t>(n);
  markPair(recent, stretchOf(clock_));
  pairs_.insertRepeated(recent, n, start - 1);
  triples_.insertRepeated(recent, n, start - 2);
  fives_.insertRepeated(recent, n, start - 4);
}

Match MatchFinder::matchAt(const std::uint8_t* window, int windowFill, int writePos,
                           const std::uint8_t* lookahead, int count, int i) {
  Search search(*this, window, windowFill, writePos, lookahead, count);
  search.consider(i);
  return search.best();
}

Match MatchFinder::search(const std::uint8_t* window, int windowFill, int writePos,
                          const std::uint8_t* lookahead, int count) {
  Search search(*this, window, windowFill, writePos, lookahead, count);
  // The waiting bytes as one number, the first in the highest place: its top bytes are the
  // keys of each chain.
  const std::uint64_t ahead = bigEndian64(lookahead);
  const std::uint32_t pair = static_cast<std::uint32_t>(ahead >> 48);
  const int newest = windowFill == kWindowSize ? writePos : windowFill;
  // The newest positions are on no chain of the longest key yet.
  if (std::endian::native == std::endian::little && newest >= 8) {
    // The eight bytes before the newest as one word: a zero byte of the word XOR the first
    // waiting byte in each place marks a position that starts with it.
    const std::uint64_t x = littleEndian64(window + newest - 8) ^ (lookahead[0] * kOnes);
    std::uint64_t zero = ~(((x & (kOnes * 0x7F)) + kOnes * 0x7F) | x) & (kOnes * 0x80);
    zero &= ~std::uint64_t{0} << (8 * (8 - kUnfiled));
    for (; zero != 0; zero &= zero - 1) search.consider(newest - 8 + (std::countr_zero(zero) >> 3));
  } else {
    for (int back = 1; back <= kUnfiled; ++back) {
      const int i = (newest - back) & (kWindowSize - 1);
      if (window[i] == lookahead[0]) search.consider(i);
    }
  }
  // The first walk is of the longest key the waiting bytes allow; each later one, of a
  // shorter key, runs only when no match was as long as the key before.
  if (count >= 5) {
    if (!search.walk<false>(fives_, fives_.head(ahead >> 24), kFiveLimit, count)) {
      ++counts_.bySets;
      return search.fromSets();
    }
    if (search.bestLength() >= 5) {
      ++counts_.byFives;
      return search.best();
    }
  }
  if (count >= 3) {
    const std::uint32_t at = triples_.head(ahead >> 40);
    if (count >= 5 ? !search.walk<true>(triples_, at, kTripleLimit, 4)
                   : !search.walk<false>(triples_, at, kTripleLimit, count)) {
      ++counts_.bySets;
      return search.fromSets();
    }
    if (search.bestLength() >= 3) {
      ++counts_.byTriples;
      return search.best();
    }
  }
  const std::uint32_t at = pairs_.head(pair);
  if (count >= 3 ? !search.walk<true>(pairs_, at, kPairLimit, 2)
                 : !search.walk<false>(pairs_, at, kPairLimit, count)) {
    ++counts_.bySets;
    return search.fromSets();
  }
  ++counts_.byPairs;
  return search.best();
}

}  // namespace mrnx::lzss
