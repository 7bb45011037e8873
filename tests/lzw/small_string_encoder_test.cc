// The small-input encoder against StringCompressor, which defines the codes, and against the
// plain linear reference: inputs of every length up to the encoder's limit in every seeding,
// short strings with much reuse, text, bytes spread over the whole set (codes widen early),
// single repeated bytes (long matches), and a byte outside the set at every place of a short
// input. One encoder is kept across inputs of every seeding, as a compression thread keeps it,
// so that what one input taught must never show in the next.
#include "lzw/small_string_encoder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "linear_reference.h"
#include "test_support.h"

namespace mrnx::lzw::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The payload the small encoder gives (count, then codes), or "rejected".
std::string small(SmallStringEncoder& encoder, std::uint16_t mode, const Bytes& input) {
  Bytes payload(4 + longestSmallCodes(input.size()));
  const auto n = static_cast<std::uint32_t>(input.size());
  for (int k = 0; k < 4; ++k)
    payload[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(n >> (8 * k));
  const std::uint8_t* end = encoder.encode(mode, input.data(), input.size(), payload.data() + 4);
  if (end == nullptr) return "rejected";
  payload.resize(static_cast<std::size_t>(end - payload.data()));
  return hex(payload);
}

std::string engine(std::uint16_t mode, const Bytes& input) {
  std::uint16_t status = 0;
  const Bytes payload = compressBytes(mode, input, &status);
  return status != 0 ? "rejected" : hex(payload);
}

// The same payload from the reference, which shares no code with either encoder.
std::string reference(std::uint16_t mode, const Bytes& input) {
  LinearReference ref(mode);
  for (const std::uint8_t b : input) ref.encodeByte(b);
  if (ref.status() != 0) return "rejected";
  if (!input.empty()) ref.finish();
  std::uint8_t count[4];
  for (int k = 0; k < 4; ++k) count[k] = static_cast<std::uint8_t>(input.size() >> (8 * k));
  Bytes payload = ref.codeBytes();
  payload.insert(payload.begin(), std::begin(count), std::end(count));
  return hex(payload);
}

// The encoder every case shares, as a thread's CompressorSet keeps it.
SmallStringEncoder& kept() {
  static const auto encoder = std::make_unique<SmallStringEncoder>();
  return *encoder;
}

// A subentry's input always ends with a string's zero byte.
void expectEngineCodes(std::uint16_t mode, Bytes input, const std::string& what) {
  if (input.empty() || input.back() != 0) input.push_back(0);
  if (input.size() > kSmallStringsLimit)
    input.erase(input.begin(), input.end() - kSmallStringsLimit);
  const std::string expected = engine(mode, input);
  ASSERT_EQ(small(kept(), mode, input), expected) << what << " mode " << mode;
  ASSERT_EQ(reference(mode, input), expected) << what << " mode " << mode;
  SmallStringEncoder fresh;
  ASSERT_EQ(small(fresh, mode, input), expected) << what << " mode " << mode << ", fresh";
}

TEST(SmallStringEncoderTest, GivesTheEngineCodesInEverySeeding) {
  for (std::uint16_t mode = 0; mode <= 4; ++mode) {
    for (std::uint32_t seed = 1; seed <= 2; ++seed) {
      for (std::size_t n = 0; n <= 300; n += (n < 40 ? 1 : 13)) {
        expectEngineCodes(mode, shortStrings(mode, n, seed * 101 + static_cast<std::uint32_t>(n)),
                          "short strings n " + std::to_string(n));
        expectEngineCodes(mode, longText(mode, n, seed * 103 + static_cast<std::uint32_t>(n)),
                          "text n " + std::to_string(n));
        expectEngineCodes(mode, randomBytes(mode, n, seed * 107 + static_cast<std::uint32_t>(n)),
                          "random n " + std::to_string(n));
      }
      // Up to the limit: the dictionary grows by a code a byte, and the codes widen past
      // every width up to 11 bits.
      for (const std::size_t n : {kSmallStringsLimit - 1, kSmallStringsLimit}) {
        expectEngineCodes(mode, randomBytes(mode, n, seed), "random n " + std::to_string(n));
        expectEngineCodes(mode, longText(mode, n, seed), "text n " + std::to_string(n));
        expectEngineCodes(mode, shortStrings(mode, n, seed),
                          "short strings n " + std::to_string(n));
      }
    }
    const Bytes seeded = seededBytes(mode);
    for (const std::size_t n : {1u, 2u, 3u, 17u, 200u, 1024u}) {
      expectEngineCodes(mode, Bytes(n, seeded.front()), "a run of " + std::to_string(n));
      Bytes run(n, seeded.back());
      run.back() = 0;
      expectEngineCodes(mode, run, "a string of one byte, " + std::to_string(n));
    }
  }
}

TEST(SmallStringEncoderTest, GivesTheEngineCodesForEveryShortStringOfFewLetters) {
  // Every string of up to 11 bytes over two letters of the set, and of up to 7 over three,
  // each ended by its zero byte: every way a pair repeats, three or more equal bytes in a
  // row, matches that grow by one byte or more and end anywhere, in every seeding.
  for (std::uint16_t mode = 0; mode <= 3; ++mode) {
    const Bytes seeded = seededBytes(mode);
    for (const std::size_t letters : {2u, 3u}) {
      const std::size_t longest = letters == 2 ? 11 : 7;
      Bytes input;
      for (std::size_t length = 0; length <= longest; ++length) {
        std::size_t count = 1;
        for (std::size_t k = 0; k < length; ++k) count *= letters;
        for (std::size_t number = 0; number < count; ++number) {
          input.clear();
          for (std::size_t k = 0, rest = number; k < length; ++k, rest /= letters)
            input.push_back(seeded[1 + (rest % letters) * 7 % (seeded.size() - 1)]);
          input.push_back(0);
          ASSERT_EQ(small(kept(), mode, input), engine(mode, input))
              << "mode " << mode << ", " << hex(input);
        }
      }
    }
  }
}

TEST(SmallStringEncoderTest, GivesTheEngineCodesAtEveryLength) {
  // Every length up to the limit, where each stretch of one code width ends somewhere else.
  for (std::uint16_t mode = 0; mode <= 3; ++mode) {
    for (std::size_t n = 1; n <= kSmallStringsLimit; ++n) {
      Bytes input = n % 2 == 0 ? randomBytes(mode, n, static_cast<std::uint32_t>(n))
                               : shortStrings(mode, n, static_cast<std::uint32_t>(n));
      input.resize(n);
      input.back() = 0;
      ASSERT_EQ(small(kept(), mode, input), engine(mode, input)) << "mode " << mode << " n " << n;
    }
  }
}

TEST(SmallStringEncoderTest, ForgetsEachInputAcrossSeedingsAndGenerations) {
  // Many inputs through one encoder, the seeding changing at random: a small seeding's learned
  // codes are seeded codes of a larger one, and the tables go through every generation they
  // can tell apart (4095 for the learned nodes, 65535 for the seeded nodes' rows) at least
  // once. Most inputs are short, so that many generations take little time.
  SmallStringEncoder encoder;
  std::mt19937 rng(7);
  for (int k = 0; k < 70000; ++k) {
    const auto mode = static_cast<std::uint16_t>(rng() % 4);
    const std::size_t n = k % 97 == 0 ? 900 + rng() % 125 : 1 + rng() % (k % 5 == 0 ? 60 : 12);
    Bytes input = rng() % 2 == 0 ? randomBytes(mode, n, static_cast<std::uint32_t>(k))
                                 : shortStrings(mode, n, static_cast<std::uint32_t>(k));
    if (input.empty() || input.back() != 0) input.push_back(0);
    if (input.size() > kSmallStringsLimit) input.resize(kSmallStringsLimit);
    input.back() = 0;
    ASSERT_EQ(small(encoder, mode, input), engine(mode, input))
        << "input " << k << " mode " << mode;
  }
}

TEST(SmallStringEncoderTest, RejectsAByteOutsideTheSetWhereverItStands) {
  for (std::uint16_t mode = 1; mode <= 3; ++mode) {
    const Bytes input = longText(mode, 40, mode);
    for (std::size_t at = 0; at + 1 < input.size(); ++at) {
      Bytes spoilt = input;
      spoilt[at] = mode == 2 ? 0x80 : '~';
      spoilt.back() = 0;
      EXPECT_EQ(small(kept(), mode, spoilt), "rejected") << "mode " << mode << " at " << at;
      EXPECT_EQ(engine(mode, spoilt), "rejected") << "mode " << mode << " at " << at;
      // The next input is coded as if the rejected one had never been.
      expectEngineCodes(mode, input, "after a rejected input");
    }
  }
}

}  // namespace
}  // namespace mrnx::lzw::testing
