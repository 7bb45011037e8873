// The indexed search against the exhaustive scan: identical streams mean identical tokens,
// since a match token carries its position and length. The inputs aim at the places where a
// faster search goes wrong: ties, the wrap modulo a growing fill, the last window positions,
// very common and very rare byte pairs, periods near the window size.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "lzss/match_finder.h"
#include "lzss_test_util.h"

namespace mrnx::lzss {
namespace {

using testing::Bytes;

void expectSameTokens(const Bytes& input, const std::string& what) {
  const Bytes fast = testing::compressBlock(input, false);
  const Bytes reference = testing::compressBlock(input, true);
  ASSERT_EQ(fast.size(), reference.size()) << what;
  EXPECT_TRUE(fast == reference) << what;
}

TEST(SearchEquivalenceTest, EveryShortInputOverTwoLetters) {
  for (int n = 0; n <= 16; ++n) {
    for (std::uint32_t bits = 0; bits < (1u << n); ++bits) {
      Bytes input(static_cast<std::size_t>(n));
      for (int k = 0; k < n; ++k) input[k] = static_cast<std::uint8_t>('a' + (bits >> k & 1));
      const Bytes fast = testing::compressBlock(input, false);
      const Bytes reference = testing::compressBlock(input, true);
      if (fast != reference) {
        FAIL() << "length " << n << " pattern " << bits;
      }
    }
  }
}

// Subentry-sized inputs, searched while the window is small: every length up to past the fill
// where the index takes over, over alphabets that give many equal pairs, and matches that
// wrap from the last filled position to the first.
TEST(SearchEquivalenceTest, SmallWindowsOfEveryLength) {
  for (int alphabet : {2, 3, 7, 40}) {
    for (std::size_t n = 2; n <= 300; ++n) {
      expectSameTokens(
          testing::randomBytes(n, alphabet, static_cast<std::uint32_t>(n * 31 + alphabet)),
          "alphabet " + std::to_string(alphabet) + " n " + std::to_string(n));
    }
  }
  for (std::size_t period = 1; period <= 20; ++period) {
    for (std::size_t n = period; n <= period + 40; ++n) {
      Bytes input(n);
      for (std::size_t k = 0; k < n; ++k) input[k] = static_cast<std::uint8_t>('a' + k % period);
      expectSameTokens(input, "period " + std::to_string(period) + " n " + std::to_string(n));
    }
  }
}

TEST(SearchEquivalenceTest, RandomAlphabets) {
  for (int alphabet : {1, 2, 3, 4, 16, 256}) {
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      for (std::size_t n : {100u, 4080u, 4095u, 4096u, 4097u, 4111u, 30000u}) {
        expectSameTokens(
            testing::randomBytes(n, alphabet, seed * 1000 + static_cast<std::uint32_t>(n)),
            "alphabet " + std::to_string(alphabet) + " n " + std::to_string(n));
      }
    }
  }
}

TEST(SearchEquivalenceTest, RunsAndPeriodsNearTheWindowSize) {
  for (std::size_t period :
       {1u, 2u, 15u, 16u, 17u, 4079u, 4080u, 4081u, 4094u, 4095u, 4096u, 4097u, 4111u, 4112u}) {
    const Bytes base = testing::randomBytes(period, 256, static_cast<std::uint32_t>(period));
    Bytes input;
    while (input.size() < 3 * 4096 + 100) input.insert(input.end(), base.begin(), base.end());
    expectSameTokens(input, "period " + std::to_string(period));
  }
  Bytes runs;
  for (int r = 0; r < 200; ++r)
    runs.insert(runs.end(), static_cast<std::size_t>(r * 37 % 300 + 1),
                static_cast<std::uint8_t>(r % 3));
  expectSameTokens(runs, "runs of varying length");
  expectSameTokens(Bytes(20000, 0x55), "one long run");
}

// A phrase of runs broken by other bytes, seen twice: first near the end of the window
// ring, then after the ring wrapped, at lower positions, where its breaks are coded inside
// long match tokens. A variant of it follows that matches both copies equally far, short of
// a full token: the second copy must win the tie by its lower position, so the index must
// have filed the positions around its breaks under their real keys. Every offset of the
// breaks within a token is tried.
TEST(SearchEquivalenceTest, RunsBrokenByOtherBytesAcrossTheWrap) {
  for (int lead = 0; lead < 16; ++lead) {
    Bytes phrase(static_cast<std::size_t>(40 + lead), 'a');
    phrase.push_back('x');
    phrase.insert(phrase.end(), 20, 'a');
    Bytes variant(phrase.begin(), phrase.end() - 12);
    variant.push_back('z');
    Bytes input = testing::randomBytes(3500, 256, static_cast<std::uint32_t>(lead));
    Bytes filler = testing::randomBytes(700, 256, 99);
    for (const Bytes* part : {&phrase, &filler, &phrase, &variant}) {
      input.insert(input.end(), part->begin(), part->end());
    }
    expectSameTokens(input, "lead " + std::to_string(lead));
  }
}

// Stretches that the chains answer alternate with runs and tiny alphabets that hand tokens
// to the position sets, so the sets catch up after gaps of every size: a few tokens, more
// than a window, and while the window still fills.
TEST(SearchEquivalenceTest, ChainsAndSetsTakingTurns) {
  struct Part {
    std::size_t size;
    int alphabet;  // 0: a run of one byte
  };
  const std::vector<std::vector<Part>> layouts = {
      {{300, 256}, {3000, 0}, {2000, 256}, {500, 2}, {9000, 256}, {4000, 0}, {700, 256}},
      {{9000, 256}, {5000, 0}, {9000, 256}, {3000, 0}},
      {{5000, 4}, {40, 256}, {60, 0}, {40, 256}, {6000, 2}, {4096, 256}, {20, 0}},
  };
  std::uint32_t seed = 7;
  for (std::size_t l = 0; l < layouts.size(); ++l) {
    Bytes input;
    for (const Part& part : layouts[l]) {
      const Bytes bytes = part.alphabet == 0 ? Bytes(part.size, static_cast<std::uint8_t>(seed))
                                             : testing::randomBytes(part.size, part.alphabet, seed);
      input.insert(input.end(), bytes.begin(), bytes.end());
      ++seed;
    }
    expectSameTokens(input, "layout " + std::to_string(l));
  }
}

// How often the indexed search answered a token from its kept answers on `input`.
std::uint64_t keptAnswersUsed(const Bytes& input) {
  std::ostringstream out;
  BlockCompressorX block(&out);
  for (std::uint8_t b : input) {
    if (!block.appendByte(b)) return 0;
  }
  block.compress();
  return block.searchCounts() != nullptr ? block.searchCounts()->repeated : 0;
}

// Content that repeats with a period dividing the window size leaves a full window unchanged,
// so the search answers from its kept answers: lines of one letter and their zero bytes (four
// kinds of lookahead), random lines of 128 bytes (eight, as many as are kept) and of 256
// (sixteen, more than are kept), and lines whose letter changes now and then, so the window
// changes under kept answers. Lengths that are no multiple of 16 end on shorter lookaheads.
TEST(SearchEquivalenceTest, RepeatedLinesAnsweredFromKeptAnswers) {
  auto lines = [](std::size_t lineLength, std::size_t total, auto letterOf) {
    Bytes input;
    for (std::size_t line = 0; input.size() < total; ++line) {
      for (std::size_t k = 0; k + 1 < lineLength; ++k) input.push_back(letterOf(line, k));
      input.push_back(0);
    }
    input.resize(total);
    return input;
  };
  struct Case {
    std::string what;
    Bytes input;
    bool answeredFromKept = true;  // false: more kinds of lookahead than answers kept
  };
  const Bytes random128 = testing::randomBytes(128, 256, 5);
  const Bytes random256 = testing::randomBytes(256, 256, 6);
  std::vector<Case> cases = {
      {"63 a and a zero", lines(64, 40000, [](std::size_t, std::size_t) { return 'a'; })},
      {"31 b and a zero", lines(32, 30011, [](std::size_t, std::size_t) { return 'b'; })},
      {"random 128", lines(128, 40007, [&](std::size_t, std::size_t k) { return random128[k]; })},
      {"random 256", lines(256, 50003, [&](std::size_t, std::size_t k) { return random256[k]; }),
       false},
      {"letter changes every 150 lines",
       lines(64, 60000, [](std::size_t line, std::size_t) { return 'a' + line / 150 % 3; })},
      {"one line in 97 differs", lines(64, 60000,
                                       [](std::size_t line, std::size_t k) {
                                         return line % 97 == 0 && k == 30 ? 'z' : 'a';
                                       })},
  };
  // A longer line now and then shifts the phase: the same lookaheads come back at other
  // positions, so answers kept before the shift must not be used after it.
  Bytes shifted;
  for (std::size_t line = 0; shifted.size() < 60000; ++line) {
    shifted.insert(shifted.end(), line % 150 == 149 ? 68 : 63, 'a');
    shifted.push_back(0);
  }
  cases.push_back({"a longer line every 150", shifted});
  // The input ends at every phase of the line: the last lookaheads are shorter, and one of 15
  // letters differs from 15 letters and a zero byte only by its count.
  for (std::size_t end = 12000; end < 12064; end += 3) {
    cases.push_back({"63 a and a zero, ending at " + std::to_string(end),
                     lines(64, end, [](std::size_t, std::size_t) { return 'a'; })});
  }
  for (const Case& c : cases) {
    expectSameTokens(c.input, c.what);
    if (c.answeredFromKept) {
      EXPECT_GT(keptAnswersUsed(c.input), c.input.size() / 64) << c.what;
    }
  }
}

// Text-like input: common pairs cross the list-or-sets threshold back and forth.
TEST(SearchEquivalenceTest, WordsAndMixedRegions) {
  const char* words[] = {"the ", "of ", "and ", "window ", "match ", "token ", "a ", "in "};
  Bytes input;
  std::mt19937 rng(42);
  while (input.size() < 40000) {
    const std::string w = words[rng() % 8];
    input.insert(input.end(), w.begin(), w.end());
    if (rng() % 50 == 0) {
      const Bytes noise = testing::randomBytes(rng() % 600, 2 + rng() % 5, rng());
      input.insert(input.end(), noise.begin(), noise.end());
    }
  }
  expectSameTokens(input, "words");
}

}  // namespace
}  // namespace mrnx::lzss
