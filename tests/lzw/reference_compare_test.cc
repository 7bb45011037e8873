// The fast engine against the plain linear reference: identical code streams, identical
// status and identical decoding on many generated inputs in every mode - short strings, long
// text, inputs that fill the dictionary, long runs, and bytes outside the seeding set.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>

#include "linear_reference.h"
#include "lzw/payload_decoder.h"
#include "test_support.h"

namespace mrnx::lzw::testing {
namespace {

struct Input {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

std::vector<Input> generatedInputs(std::uint16_t mode) {
  std::vector<Input> inputs;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    inputs.push_back({"short" + std::to_string(seed), shortStrings(mode, 40 * seed * seed, seed)});
    inputs.push_back({"text" + std::to_string(seed), longText(mode, 5000 * seed, seed)});
  }
  inputs.push_back({"longtext", longText(mode, 400000, 99)});
  inputs.push_back({"random", randomBytes(mode, 250000, 5)});  // fills the dictionary
  inputs.push_back({"run", std::vector<std::uint8_t>(200000, seededBytes(mode).back())});
  std::vector<std::uint8_t> runs;
  std::mt19937 rng(mode);
  const std::vector<std::uint8_t> set = seededBytes(mode);
  while (runs.size() < 100000) runs.resize(runs.size() + rng() % 3000, set[rng() % 3]);
  inputs.push_back({"runs", runs});
  return inputs;
}

// Feeds the reference and the engine the same bytes, the engine once in one call and once
// in pieces of random size (a match then spans calls), and compares what each wrote.
void expectSameStream(std::uint16_t mode, const std::vector<std::uint8_t>& bytes) {
  LinearReference reference(mode);
  for (std::uint8_t b : bytes) reference.encodeByte(b);
  if (reference.status() == kStatusOk) reference.finish();

  VectorEngine whole(mode);
  whole.encodeBytes(bytes.data(), bytes.size());
  VectorEngine pieces(mode);
  std::mt19937 rng(static_cast<std::uint32_t>(bytes.size()));
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t n = std::min<std::size_t>(bytes.size() - at, rng() % 40);
    if (n == 1) {
      pieces.encodeByte(bytes[at]);
    } else {
      pieces.encodeBytes(bytes.data() + at, n);
    }
    at += n;
  }
  for (VectorEngine* fast : {&whole, &pieces}) {
    ASSERT_EQ(fast->status(), reference.status());
    ASSERT_EQ(fast->nextCode(), reference.nextCode());
    if (!bytes.empty() && fast->status() == kStatusOk) fast->putCode(fast->current(), true);
    ASSERT_EQ(fast->out, reference.codeBytes());
  }
}

TEST(ReferenceCompareTest, SameCodeStreamsAndDecoding) {
  for (std::uint16_t mode : {0, 1, 2, 3}) {
    for (const Input& input : generatedInputs(mode)) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " " + input.name);
      expectSameStream(mode, input.bytes);
      if (input.name == "random") {
        VectorEngine engine(mode);
        engine.encodeBytes(input.bytes.data(), input.bytes.size());
        EXPECT_EQ(engine.nextCode(), kDictionaryFull);
      }
      const std::vector<std::uint8_t> payload = compressBytes(mode, input.bytes);
      std::vector<std::uint8_t> expected = input.bytes;
      if (!expected.empty() && expected.back() != 0) expected.push_back(0);
      const auto count = static_cast<std::uint32_t>(expected.size());
      const auto referenceDecoded =
          LinearReference::decode(std::span(payload).subspan(4), mode, count);
      ASSERT_TRUE(referenceDecoded.has_value());
      EXPECT_EQ(*referenceDecoded, expected);
      std::vector<std::uint8_t> out;
      std::string error;
      ASSERT_TRUE(decodePayload(payload, mode, &out, &error)) << error;
      EXPECT_EQ(out, expected);
    }
  }
}

TEST(ReferenceCompareTest, SameStreamsWithBytesOutsideTheSet) {
  // The stream no longer describes the input after a rejected byte, but both engines must
  // still do exactly the same thing with it.
  std::mt19937 rng(17);
  for (std::uint16_t mode : {1, 2, 3}) {
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " seed " + std::to_string(seed));
      std::vector<std::uint8_t> bytes = longText(mode, 2000 + 500 * seed, seed);
      const std::size_t strays = 1 + seed % 5;
      for (std::size_t i = 0; i < strays; ++i) {
        const std::size_t at = rng() % bytes.size();
        const std::size_t length = 1 + (seed % 4 == 0 ? rng() % 600 : 0);
        for (std::size_t k = 0; k < length && at + k < bytes.size(); ++k) {
          bytes[at + k] = static_cast<std::uint8_t>(rng());
        }
      }
      expectSameStream(mode, bytes);
    }
    // A rejected stretch longer than 64 KiB stays in pending as one growing run.
    std::vector<std::uint8_t> bytes = longText(mode, 3000, 1);
    bytes.insert(bytes.begin() + 1000, 70000, 0x7F);
    expectSameStream(mode, bytes);
  }
}

// Engines start from a seeded dictionary shared by all engines of a mode, and reset keeps an
// engine's storage: an engine reset after a long input in another mode, and engines working
// on several threads at once, must write exactly what a fresh engine writes.
TEST(ReferenceCompareTest, ResetAndConcurrentEnginesMatchFreshOnes) {
  std::vector<std::uint8_t> expected[4];
  std::vector<std::uint8_t> inputs[4];
  for (std::uint16_t mode = 0; mode < 4; ++mode) {
    inputs[mode] = longText(mode, 30000, mode + 1);
    VectorEngine fresh(mode);
    fresh.encodeBytes(inputs[mode].data(), inputs[mode].size());
    fresh.putCode(fresh.current(), true);
    expected[mode] = fresh.out;
  }
  VectorEngine reused(0);
  const std::vector<std::uint8_t> filler = randomBytes(0, 250000, 3);  // fills the dictionary
  for (std::uint16_t mode : {3, 0, 2, 1, 3}) {
    SCOPED_TRACE("reset to mode " + std::to_string(mode));
    reused.reset(0);
    reused.encodeBytes(filler.data(), filler.size());
    reused.reset(mode);
    reused.out.clear();
    reused.encodeBytes(inputs[mode].data(), inputs[mode].size());
    reused.putCode(reused.current(), true);
    EXPECT_EQ(reused.out, expected[mode]);
  }

  bool same[8] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      same[t] = true;
      for (int round = 0; round < 10; ++round) {
        const auto mode = static_cast<std::uint16_t>((t + round) % 4);
        VectorEngine engine(mode);
        engine.encodeBytes(inputs[mode].data(), inputs[mode].size());
        engine.putCode(engine.current(), true);
        same[t] = same[t] && engine.out == expected[mode];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_TRUE(same[t]) << "thread " << t;
}

}  // namespace
}  // namespace mrnx::lzw::testing
