// CompressionEngineX::decode through a decoder class over memory: it restores what encode
// coded, stops on the count alone, reports the streams an encoder never writes, and agrees
// with decodePayload on arbitrary streams.
#include <gtest/gtest.h>

#include <algorithm>

#include "lzss/compression_engine_x.h"
#include "lzss/payload_decoder.h"
#include "lzss_test_util.h"

namespace mrnx::lzss {
namespace {

using testing::Bytes;

using testing::MemoryDecoder;

TEST(EngineDecodeTest, RestoresEncodedInputs) {
  for (int alphabet : {1, 2, 26, 256}) {
    const Bytes input = testing::randomBytes(50000, alphabet, static_cast<std::uint32_t>(alphabet));
    MemoryDecoder decoder(testing::streamOf(testing::compressBlock(input)));
    decoder.decode(static_cast<std::int32_t>(input.size()));
    EXPECT_FALSE(decoder.decodeFailed());
    EXPECT_TRUE(decoder.out == input) << alphabet;
  }
}

TEST(EngineDecodeTest, CountDecidesWhereDecodingStops) {
  MemoryDecoder none({0xC2, 0x00});
  none.decode(0);
  EXPECT_EQ(none.reads, 0);
  EXPECT_TRUE(none.out.empty());
  // a a a a is a literal and a 3-byte match: a count of 2 still gets the whole match.
  MemoryDecoder part({0xC2, 0x02, 0x80, 0x00});
  part.decode(2);
  EXPECT_EQ(part.out, (Bytes{'a', 'a', 'a', 'a'}));
  EXPECT_FALSE(part.decodeFailed());
}

TEST(EngineDecodeTest, ReportsMatchBeforeAnyByteAndShortStreams) {
  MemoryDecoder match({0x01, 0x00, 0x00});
  match.decode(2);
  EXPECT_TRUE(match.decodeFailed());
  EXPECT_TRUE(match.out.empty());
  MemoryDecoder shortStream({0xC2, 0x02, 0x80});
  shortStream.decode(4);
  EXPECT_TRUE(shortStream.decodeFailed());
  EXPECT_EQ(shortStream.out, (Bytes{'a'}));
}

// On random streams the engine and decodePayload restore the same bytes; decodePayload also
// rejects a last token that runs past the count, which the engine delivers whole.
TEST(EngineDecodeTest, AgreesWithPayloadDecoderOnArbitraryStreams) {
  std::mt19937 rng(3);
  for (int round = 0; round < 3000; ++round) {
    Bytes stream(rng() % 40);
    for (auto& b : stream) b = static_cast<std::uint8_t>(rng());
    if (!stream.empty()) stream[0] &= 0xFE;  // start with a literal now and then
    const std::int32_t count = static_cast<std::int32_t>(rng() % 60);
    MemoryDecoder engine(stream);
    engine.decode(count);
    Bytes payload(4 + stream.size(), 0);
    payload[0] = static_cast<std::uint8_t>(count);
    std::copy(stream.begin(), stream.end(), payload.begin() + 4);
    Bytes fast;
    std::string error;
    const bool ok = decodePayload(payload, &fast, &error);
    if (ok) {
      EXPECT_FALSE(engine.decodeFailed()) << round;
      EXPECT_EQ(engine.out, fast) << round;
    } else if (!engine.decodeFailed()) {
      EXPECT_GT(engine.out.size(), static_cast<std::size_t>(count)) << round << " " << error;
      EXPECT_EQ(Bytes(engine.out.begin(), engine.out.begin() + static_cast<long>(fast.size())),
                fast);
    }
  }
}

}  // namespace
}  // namespace mrnx::lzss
