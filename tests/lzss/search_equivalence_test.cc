// The indexed search against the exhaustive scan: identical streams mean identical tokens,
// since a match token carries its position and length. The inputs aim at the places where a
// faster search goes wrong: ties, the wrap modulo a growing fill, the last window positions,
// very common and very rare byte pairs, periods near the window size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
