// MatchFinder: the indexed match search of the encoder. It picks exactly the token of the
// exhaustive scan (findMatchReference) but keeps the window indexed as bytes are stored, so a
// token costs a few chain steps instead of up to 4096 x 16 comparisons.
//
// Three hash chains file every position by its first 2, 3 and 5 bytes; the search walks the
// longest key the waiting bytes allow and goes down a level only when no position matched
// that far, so a walk visits few positions that lose. A chain too long to walk, as in long
// runs or tiny alphabets, hands the token to the position sets, which find the answer by
// intersecting one bit set per byte value. Owned by CompressionEngineX while it encodes;
// about 360 KB, so it lives on the heap.
#ifndef MRNX_LZSS_MATCH_FINDER_H_
#define MRNX_LZSS_MATCH_FINDER_H_

#include <cstdint>
#include <cstring>

#include "lzss/hash_chain.h"
#include "lzss/match.h"
#include "lzss/position_sets.h"

namespace mrnx::lzss {

// How the searches of one encode were answered, for the benchmark: by a kept full-length
// answer again, by the pair marks alone (no position starts with the pair), by a walk of
// the chains of 5, 3 or 2 bytes, or by the position sets.
struct SearchCounts {
  std::uint64_t repeated = 0;
  std::uint64_t noPair = 0;
  std::uint64_t byFives = 0;
  std::uint64_t byTriples = 0;
  std::uint64_t byPairs = 0;
  std::uint64_t bySets = 0;
};

class MatchFinder {
 public:
  MatchFinder() {
    std::memset(pairStretch_, kFirstOffset / kWindowSize + 128, sizeof pairStretch_);
  }

  // Records that `count` more bytes were stored in the window, in this order; `unchanged`
  // tells that each of them equals the byte it replaced in a full window.
  void record(const std::uint8_t* bytes, int count, bool unchanged) {
    changed_ = changed_ || !unchanged;
    if (count <= kLookaheadSize) {
      recordRun(bytes, count);
    } else {
      recordLong(bytes, count);
    }
  }
  // The same for a single byte, the token of most of the input where matches are rare.
  void recordByte(std::uint8_t byte, bool unchanged) {
    changed_ = changed_ || !unchanged;
    if (clock_ - kFirstOffset < 5) {
      recordSpecial(&byte, 1);
    } else {
      fileBytes(&byte, 1);
    }
  }

  // How the searches so far were answered.
  const SearchCounts& counts() const { return counts_; }

  // The token for `count` (2..16) waiting bytes, the same as findMatchReference gives on the
  // window as it stands; `writePos` is the engine's next store position, `lookahead` is
  // readable for 16 bytes.
  Match find(const std::uint8_t* window, int windowFill, int writePos,
             const std::uint8_t* lookahead, int count) {
    const AnswerKey key = keyOf(lookahead, count);
    // A window that kept its content, as in long runs or lines that repeat with a period
    // dividing the window size, gives the same bytes the same token.
    if (!changed_) {
      for (int k = 0; k < answerCount_; ++k) {
        if (answers_[k].key == key) {
          ++counts_.repeated;
          return answers_[k].match;
        }
      }
    }
    const std::uint32_t pair = std::uint32_t{lookahead[0]} << 8 | lookahead[1];
    if (pairSeen(pair) && clock_ - pairs_.head(pair) <= kWindowSize) {
      const Match match = search(window, windowFill, writePos, lookahead, count);
      // Only full-length answers are kept: those are the answers of repeated content.
      if (match.length == count) keepAnswer(key, match);
      return match;
    }
    // No filed position starts with the first two waiting bytes, as for most bytes where
    // matches are rare; only the newest position, whose pair is not filed yet, may.
    ++counts_.noPair;
    const int newest = windowFill == kWindowSize ? writePos : windowFill;
    const int i = (newest - 1) & (kWindowSize - 1);
    if (window[i] != lookahead[0]) return Match{};
    return matchAt(window, windowFill, writePos, lookahead, count, i);
  }

 private:
  // Stream offset of the first stored byte. Chain heads start at 0, more than a window
  // behind it, so they read as empty.
  static constexpr std::uint32_t kFirstOffset = 2 * kWindowSize;
  // The newest positions whose five key bytes are not all stored yet; they are on no chain of
  // that level and are compared directly.
  static constexpr int kUnfiled = 4;
  // Most positions a walk visits before the sets take over.
  static constexpr int kFiveLimit = 256;
  static constexpr int kTripleLimit = 256;
  static constexpr int kPairLimit = 256;
  static constexpr int kFullLengthSteps = 32;

  // The waiting bytes of a search, those past `count` zeroed, and their number.
  struct AnswerKey {
    std::uint64_t low;
    std::uint64_t high;
    int count;
    bool operator==(const AnswerKey&) const = default;
  };
  static AnswerKey keyOf(const std::uint8_t* lookahead, int count) {
    const std::uint64_t ones = ~std::uint64_t{0};
    const std::uint64_t lowMask = count >= 8 ? ones : ones >> (64 - 8 * count);
    const std::uint64_t highMask = count >= 16 ? ones : count <= 8 ? 0 : ones >> (128 - 8 * count);
    return AnswerKey{littleEndian64(lookahead) & lowMask, littleEndian64(lookahead + 8) & highMask,
                     count};
  }
  // Remembers a full-length answer for the window as it stands; the answers kept for an
  // earlier content of the window are dropped first. The oldest answer makes room.
  void keepAnswer(const AnswerKey& key, const Match& match) {
    if (changed_) {
      changed_ = false;
      answerCount_ = 0;
      answerNext_ = 0;
    }
    answers_[answerNext_] = Answer{key, match};
    answerNext_ = (answerNext_ + 1) % kAnswers;
    if (answerCount_ < kAnswers) ++answerCount_;
  }

  class Search;
  // The search once some filed position starts with the first two waiting bytes.
  Match search(const std::uint8_t* window, int windowFill, int writePos,
               const std::uint8_t* lookahead, int count);
  // The match at window position i alone.
  Match matchAt(const std::uint8_t* window, int windowFill, int writePos,
                const std::uint8_t* lookahead, int count, int i);

  // Files the positions whose keys the `n` (1..16) bytes complete. After the byte at offset
  // `at` is stored, the last eight stored bytes (`recent`, the newest lowest) complete the key
  // of m bytes of the position at offset at + 1 - m.
  void recordRun(const std::uint8_t* bytes, int n) {
    // The first bytes of all, and runs of one byte, go their own way.
    if (clock_ - kFirstOffset < 5 || (recent_ >> 8) == (recent_ & 0x00FFFFFFFFFFFFFF)) {
      recordSpecial(bytes, n);
    } else {
      fileBytes(bytes, n);
    }
  }
  void fileBytes(const std::uint8_t* bytes, int n) {
    std::uint64_t recent = recent_;
    const std::uint32_t start = clock_;
    clock_ += static_cast<std::uint32_t>(n);
    // Pairs filed late in the previous stretch are marked in this one, which keeps them
    // longer.
    const std::uint8_t stretch = stretchOf(clock_);
    for (int k = 0; k < n; ++k) {
      recent = recent << 8 | bytes[k];
      const std::uint32_t at = start + static_cast<std::uint32_t>(k);
      markPair(recent, stretch);
      pairs_.insert(recent, at - 1);
      triples_.insert(recent, at - 2);
      fives_.insert(recent, at - 4);
    }
    recent_ = recent;
  }
  void recordSpecial(const std::uint8_t* bytes, int n);
  // The same for more than 16 bytes, 16 at a time.
  void recordLong(const std::uint8_t* bytes, int count);
  // Marks the pair of the last two stored bytes as seen in this stretch of 4096 stored bytes,
  // `clock` the offset after them. Every filed position still in the window was filed in this
  // stretch or the one before, so a pair marked in neither starts no filed position. A mark
  // is the low byte of the stretch number, so marks need no clearing; one left from 256
  // stretches ago reads as recent, which costs a look at the chain and nothing more.
  static std::uint8_t stretchOf(std::uint32_t clock) {
    return static_cast<std::uint8_t>(clock / kWindowSize);
  }
  void markPair(std::uint64_t recent, std::uint8_t stretch) {
    pairStretch_[recent & 0xFFFF] = stretch;
  }
  bool pairSeen(std::uint32_t pair) const {
    return static_cast<std::uint8_t>(stretchOf(clock_) - pairStretch_[pair]) <= 1;
  }

  PositionSets sets_;
  HashChain<2, 12> pairs_;
  HashChain<3, 13> triples_;
  HashChain<5, 14> fives_;
  // Per pair, the stretch it was last marked in; all start out of reach of the first.
  std::uint8_t pairStretch_[65536];
  std::uint64_t recent_ = 0;
  std::uint32_t clock_ = kFirstOffset;
  // The clock when the position sets last caught up with the window.
  std::uint32_t setsClock_ = kFirstOffset;
  // The latest full-length answers, which hold again while the window keeps its content
  // (changed_ false) and the same bytes wait. Eight cover every phase of lines of up to 128
  // bytes repeating in a full window.
  struct Answer {
    AnswerKey key;
    Match match;
  };
  static constexpr int kAnswers = 8;
  bool changed_ = true;  // the window changed since answers_ was filled
  Answer answers_[kAnswers] = {};
  int answerCount_ = 0;
  int answerNext_ = 0;  // the entry replaced next
  SearchCounts counts_;
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_MATCH_FINDER_H_
