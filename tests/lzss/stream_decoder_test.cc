// The streaming decoder against the whole-buffer decoder: the same bytes, verdict and message
// on compressed inputs, on random token streams (positions beyond the fill, matches before
// any byte, counts above and below what the stream gives) and on mutated payloads.
#include "lzss/stream_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "lzss/payload_decoder.h"
#include "lzss_test_util.h"

namespace mrnx::lzss {
namespace {

using testing::Bytes;

struct Outcome {
  bool ok = false;
  Bytes bytes;
  std::string error;
};

Outcome streamed(const Bytes& payload) {
  Outcome o;
  o.ok = decodePayloadStream(
      payload,
      [&o](std::span<const std::uint8_t> chunk) {
        EXPECT_FALSE(chunk.empty());
        EXPECT_LE(chunk.size(), 64u * 1024);
        o.bytes.insert(o.bytes.end(), chunk.begin(), chunk.end());
      },
      &o.error);
  return o;
}

// Same verdict, message and bytes; on failure the whole-buffer decoder keeps the bytes
// restored before the fault, which the stream has handed on.
void expectSame(const Bytes& payload) {
  Bytes whole;
  std::string wholeError;
  const bool wholeOk = decodePayload(payload, &whole, &wholeError);
  const Outcome s = streamed(payload);
  ASSERT_EQ(s.ok, wholeOk) << (wholeOk ? s.error : wholeError);
  if (!wholeOk) {
    EXPECT_EQ(s.error, wholeError);
  }
  EXPECT_TRUE(s.bytes == whole) << s.bytes.size() << " vs " << whole.size();
}

Bytes withCount(std::uint32_t count, const Bytes& stream) {
  Bytes payload(4 + stream.size());
  for (int k = 0; k < 4; ++k) payload[k] = static_cast<std::uint8_t>(count >> (8 * k));
  for (std::size_t i = 0; i < stream.size(); ++i) payload[4 + i] = stream[i];
  return payload;
}

TEST(StreamDecoderTest, AgreesOnCompressedInputs) {
  const std::vector<Bytes> inputs = {
      Bytes{},
      Bytes{7},
      testing::randomBytes(5000, 3, 1),
      testing::randomBytes(300000, 256, 2),
      testing::randomBytes(200000, 2, 3),
      Bytes(1 << 20, 'x'),
  };
  for (const Bytes& input : inputs) {
    SCOPED_TRACE(std::to_string(input.size()) + " bytes");
    const Bytes payload = testing::compressBlock(input);
    expectSame(payload);
    EXPECT_TRUE(streamed(payload).bytes == input);
  }
}

TEST(StreamDecoderTest, AgreesOnRandomTokenStreams) {
  // Random bits are random tokens: matches at any position and length, early matches, and
  // streams that end inside a token. The counts straddle what the stream can give.
  std::mt19937 rng(5);
  for (int trial = 0; trial < 600; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    Bytes stream(1 + rng() % (trial < 500 ? 40 : 3000));
    for (auto& b : stream) b = static_cast<std::uint8_t>(rng());
    // Mostly literals first, so that matches are rarely the very first token.
    if (trial % 2 == 0) stream[0] &= 0xFE;
    const std::uint32_t most = static_cast<std::uint32_t>(stream.size() * 8);
    expectSame(withCount(rng() % (most + 20), stream));
  }
}

TEST(StreamDecoderTest, AgreesOnMutatedPayloads) {
  std::mt19937 rng(9);
  const Bytes payload = testing::compressBlock(testing::randomBytes(20000, 4, 8));
  for (int trial = 0; trial < 300; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    Bytes damaged = payload;
    switch (trial % 4) {
      case 0:
        damaged[4 + rng() % (damaged.size() - 4)] ^= static_cast<std::uint8_t>(1 << rng() % 8);
        break;
      case 1: damaged.resize(rng() % damaged.size()); break;
      case 2: damaged[1] = static_cast<std::uint8_t>(damaged[1] + 1); break;
      case 3: damaged[0] = static_cast<std::uint8_t>(damaged[0] ^ (1 + rng() % 255)); break;
    }
    expectSame(damaged);
  }
}

TEST(StreamDecoderTest, TableOfFaults) {
  struct Case {
    Bytes payload;
    const char* error;
  };
  const Case cases[] = {
      {Bytes{1, 0}, "payload of 2 bytes is shorter than its 4-byte length header"},
      {withCount(1, {0x01, 0x00, 0x00}), "match token before any byte was produced"},
      {withCount(2, {0x82, 0x00}), "stream ends after 1 of 2 bytes"},
      // A literal, then a match of 16 bytes where only one is left.
      {withCount(2, {0x82, 0xFE, 0xFF, 0xFF}),
       "token of 16 bytes runs past the count of 2 at byte 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    expectSame(c.payload);
    EXPECT_EQ(streamed(c.payload).error, c.error);
  }
}

}  // namespace
}  // namespace mrnx::lzss
