// The streaming decoder against the whole-buffer decoder: the same bytes and the same verdict
// and message on generated payloads in every mode and on mutated, truncated, extended and
// recounted versions of them, decoded code by code and (when short) whole, plus a
// multi-megabyte run decoded chunk by chunk.
#include "lzw/stream_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "lzw/payload_decoder.h"
#include "test_support.h"

namespace mrnx::lzw::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  bool ok = false;
  Bytes bytes;
  std::string error;
  std::size_t largestChunk = 0;
};

// Decodes through the streaming decoder; payloads of up to `wholeUpTo` bytes are decoded
// whole, the others code by code (the plain call decodes those of up to one chunk whole).
Outcome streamed(const Bytes& payload, std::uint16_t mode, std::size_t wholeUpTo = 64 * 1024) {
  Outcome o;
  o.ok = decodePayloadStream(
      payload, mode,
      [&o](std::span<const std::uint8_t> chunk) {
        EXPECT_FALSE(chunk.empty());
        o.bytes.insert(o.bytes.end(), chunk.begin(), chunk.end());
        o.largestChunk = std::max(o.largestChunk, chunk.size());
      },
      &o.error, wholeUpTo);
  return o;
}

// Same verdict and message, decoded whole or code by code; the same bytes on success, and
// the same bytes handed on before a fault.
void expectSame(const Bytes& payload, std::uint16_t mode) {
  Bytes whole;
  std::string wholeError;
  const bool wholeOk = decodePayload(payload, mode, &whole, &wholeError);
  const Outcome byCode = streamed(payload, mode, 0);
  for (const Outcome& s : {streamed(payload, mode), byCode}) {
    ASSERT_EQ(s.ok, wholeOk) << (wholeOk ? s.error : wholeError);
    if (wholeOk) {
      EXPECT_TRUE(s.bytes == whole);
    } else {
      EXPECT_EQ(s.error, wholeError);
    }
    EXPECT_TRUE(s.bytes == byCode.bytes);
  }
}

// What the payload of `input` decodes to: its strings, the last one ended by a zero byte.
Bytes terminated(Bytes input) {
  if (!input.empty() && input.back() != 0) input.push_back(0);
  return input;
}

std::vector<Bytes> inputs(std::uint16_t mode) {
  std::vector<Bytes> result;
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    result.push_back(shortStrings(mode, 300 * seed, seed));
    result.push_back(longText(mode, 4000 * seed, seed));
  }
  result.push_back(randomBytes(mode, 150000, 7));  // fills the dictionary
  result.push_back(Bytes(100000, seededBytes(mode).back()));
  result.push_back(Bytes{});
  return result;
}

TEST(StreamDecoderTest, AgreesWithTheWholeBufferDecoderOnSoundPayloads) {
  for (std::uint16_t mode : {0, 1, 2, 3}) {
    for (const Bytes& input : inputs(mode)) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(input.size()) + " bytes");
      const Bytes payload = compressBytes(mode, input);
      expectSame(payload, mode);
      EXPECT_TRUE(streamed(payload, mode).bytes == terminated(input));
    }
  }
}

TEST(StreamDecoderTest, AgreesWithTheWholeBufferDecoderOnDamagedPayloads) {
  std::mt19937 rng(11);
  for (std::uint16_t mode : {0, 1, 2, 3}) {
    const std::vector<Bytes> sound = {compressBytes(mode, shortStrings(mode, 600, 4)),
                                      compressBytes(mode, longText(mode, 3000, 5)),
                                      compressBytes(mode, randomBytes(mode, 2000, 6))};
    for (const Bytes& payload : sound) {
      for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE("mode " + std::to_string(mode) + " trial " + std::to_string(trial));
        Bytes damaged = payload;
        switch (trial % 5) {
          case 0:  // flipped bits in the codes
            for (int k = 0; k < 1 + trial % 3; ++k) {
              damaged[4 + rng() % (damaged.size() - 4)] ^=
                  static_cast<std::uint8_t>(1 << rng() % 8);
            }
            break;
          case 1: damaged.resize(rng() % damaged.size()); break;  // cut short, header too
          case 2: damaged.push_back(static_cast<std::uint8_t>(rng() % 3)); break;
          case 3: damaged[0] = static_cast<std::uint8_t>(damaged[0] + 1 + rng() % 4); break;
          case 4: damaged[0] = static_cast<std::uint8_t>(damaged[0] - 1 - rng() % 4); break;
        }
        expectSame(damaged, mode);
      }
    }
  }
}

TEST(StreamDecoderTest, TableOfFaults) {
  struct Case {
    const char* hex;
    std::uint16_t mode;
    const char* error;
  };
  const Case cases[] = {
      {"03 00", 3, "LZW payload: 2 bytes, shorter than the byte count"},
      {"03 00 00 00 81", 3, "LZW payload: code stream ends after 1 of 3 bytes"},
      {"03 00 00 00 81 00 00 00", 3, "LZW payload: codes continue past the byte count 3"},
      {"01 00 00 00 3F", 3,
       "LZW payload: code near byte 4 is not in the dictionary (after 0 of 1 bytes)"},
      {"03 00 00 00 81 00 40", 3, "LZW payload: nonzero bits follow the last code"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    expectSame(unhex(c.hex), c.mode);
    EXPECT_EQ(streamed(unhex(c.hex), c.mode).error, c.error);
  }
}

TEST(StreamDecoderTest, LongRunArrivesInBoundedChunks) {
  // Eight megabytes of one byte: the codes are a small fraction of that, and the bytes come
  // in chunks of bounded size rather than at once.
  const std::uint16_t mode = 0;
  const Bytes input = terminated(Bytes(8u << 20, seededBytes(mode).back()));
  const Bytes payload = compressBytes(mode, input);
  ASSERT_LT(payload.size(), input.size() / 100);
  const Outcome s = streamed(payload, mode);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_TRUE(s.bytes == input);
  EXPECT_LE(s.largestChunk, 2u * 64 * 1024 + 0xFFFF);
}

}  // namespace
}  // namespace mrnx::lzw::testing
