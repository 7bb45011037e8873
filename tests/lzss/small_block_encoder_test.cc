// The small-block encoder against the engine, which defines the stream: every block up to the
// encoder's limit over small and large alphabets, every short block over two letters, runs
// and periods whose matches wrap from the last position searched to the first.
#include "lzss/small_block_encoder.h"

#include <gtest/gtest.h>

#include <string>

#include "lzss_test_util.h"

namespace mrnx::lzss {
namespace {

using testing::Bytes;

// Builds the layout that compressBlock's result is compared with: the length in four bytes, lowest
// first, then the stream. The buffer starts at the longest stream possible and is cut at the end
// pointer the encoder returns.
Bytes encodedSmall(const Bytes& input) {
  Bytes payload(4 + longestStream(input.size()));
  const auto n = static_cast<std::uint32_t>(input.size());
  for (int k = 0; k < 4; ++k)
    payload[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(n >> (8 * k));
  const std::uint8_t* end = encodeSmallBlock(input.data(), input.size(), payload.data() + 4);
  payload.resize(static_cast<std::size_t>(end - payload.data()));
  return payload;
}

// A size mismatch leaves just this helper, so the caller's loops go on to their next input.
void expectEngineStream(const Bytes& input, const std::string& what) {
  const Bytes engine = testing::compressBlock(input);
  const Bytes small = encodedSmall(input);
  ASSERT_EQ(small.size(), engine.size()) << what;
  EXPECT_TRUE(small == engine) << what;
}

TEST(SmallBlockEncoderTest, GivesTheEngineStreamForEveryLength) {
  for (int alphabet : {1, 2, 3, 7, 40, 256}) {
    for (std::uint32_t seed = 1; seed <= 2; ++seed) {
      for (std::size_t n = 0; n <= kSmallBlockLimit; ++n) {
        // Adding n to the seed gives neighbouring lengths unrelated bytes rather than prefixes of
        // one sequence.
        expectEngineStream(
            testing::randomBytes(n, alphabet, seed * 7919 + static_cast<std::uint32_t>(n)),
            "alphabet " + std::to_string(alphabet) + " n " + std::to_string(n));
      }
    }
  }
}

TEST(SmallBlockEncoderTest, GivesTheEngineStreamForEveryShortBlockOverTwoLetters) {
  // Lengths 0 to 14 make 32767 blocks. Bit k picks byte k, so n = 3 with bits = 5 spells "bab".
  for (int n = 0; n <= 14; ++n) {
    for (std::uint32_t bits = 0; bits < (1u << n); ++bits) {
      Bytes input(static_cast<std::size_t>(n));
      for (int k = 0; k < n; ++k)
        input[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>('a' + (bits >> k & 1));
      if (encodedSmall(input) != testing::compressBlock(input))
        FAIL() << "length " << n << " pattern " << bits;
    }
  }
}

TEST(SmallBlockEncoderTest, GivesTheEngineStreamForRunsAndPeriods) {
  for (std::size_t period = 1; period <= 24; ++period) {
    for (std::size_t n : {period + 1, period + 15, period + 17, 2 * period + 3, kSmallBlockLimit}) {
      Bytes input(n);
      // The remainder is taken before the multiplication. As 37 is odd, the products stay distinct
      // modulo 256, so no byte repeats within a period and matches come from the period alone.
      for (std::size_t k = 0; k < n; ++k) input[k] = static_cast<std::uint8_t>(k % period * 37);
      expectEngineStream(input, "period " + std::to_string(period) + " n " + std::to_string(n));
    }
  }
}

}  // namespace
}  // namespace mrnx::lzss
