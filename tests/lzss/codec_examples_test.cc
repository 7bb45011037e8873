// The token stream for small inputs, byte for byte: each case pins one rule of the token
// choice (wrap modulo the fill, lowest position wins, literal for one-byte matches, the
// longest token) and of the bit packing. Both searches must give every stream.
#include <gtest/gtest.h>

#include "lzss/payload_decoder.h"
#include "lzss_test_util.h"

namespace mrnx::lzss {
namespace {

using testing::Bytes;

Bytes repeat(std::uint8_t b, std::size_t n) { return Bytes(n, b); }

struct Example {
  const char* name;
  Bytes input;
  Bytes stream;
};

TEST(CodecExamplesTest, StreamsBitForBit) {
  const Example examples[] = {
      {"empty", {}, {}},
      {"zero byte", {0x00}, {0x00, 0x00}},
      {"single a", {0x61}, {0xC2, 0x00}},
      {"hi and zero", {0x68, 0x69, 0x00}, {0xD0, 0xA4, 0x01, 0x00}},
      {"run of four wraps modulo fill", {0x61, 0x61, 0x61, 0x61}, {0xC2, 0x02, 0x80, 0x00}},
      {"abab", {0x61, 0x62, 0x61, 0x62}, {0xC2, 0x88, 0x05, 0x80, 0x00}},
      {"one-byte match is a literal", {0x61, 0x62, 0x63, 0x61}, {0xC2, 0x88, 0x19, 0x13, 0x06}},
      {"abcab", {0x61, 0x62, 0x63, 0x61, 0x62}, {0xC2, 0x88, 0x19, 0x0B, 0x00, 0x01}},
      {"lowest position wins",
       {0x61, 0x62, 0x78, 0x61, 0x62, 0x61, 0x62, 0x7A},
       {0xC2, 0x88, 0xC1, 0x0B, 0x00, 0x11, 0x00, 0x82, 0x1E}},
      {"sixteen a", repeat(0x61, 16), {0xC2, 0x02, 0x80, 0x03}},
      {"seventeen a: longest token", repeat(0x61, 17), {0xC2, 0x02, 0xC0, 0x03}},
      {"seven literals",
       {0x01, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00},
       {0x02, 0x08, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const Example& e : examples) {
    for (bool reference : {false, true}) {
      const Bytes payload = testing::compressBlock(e.input, reference);
      ASSERT_GE(payload.size(), 4u) << e.name;
      const std::uint32_t count = payload[0] | payload[1] << 8 | payload[2] << 16 |
                                  static_cast<std::uint32_t>(payload[3]) << 24;
      EXPECT_EQ(count, e.input.size()) << e.name;
      EXPECT_EQ(testing::streamOf(payload), e.stream)
          << e.name << (reference ? " (reference scan)" : " (indexed search)");
      Bytes back;
      std::string error;
      EXPECT_TRUE(decodePayload(payload, &back, &error)) << e.name << ": " << error;
      EXPECT_EQ(back, e.input) << e.name;
    }
  }
}

// Past 4096 stored bytes the window wraps: the 4097th byte replaces position 0, and a match
// may run from position 4095 on to position 0.
TEST(CodecExamplesTest, MatchRunsFromTheLastPositionToTheFirst) {
  Bytes input = testing::randomBytes(4096, 16, 7);  // letters a..p only
  input[4095] = 'X';
  for (std::uint8_t b : {'Z', 'X', 'Z', 'Q'}) input.push_back(b);  // Z lands at position 0
  for (bool reference : {false, true}) {
    const Bytes payload = testing::compressBlock(input, reference);
    const auto tokens = testing::parseTokens(testing::streamOf(payload), input.size());
    ASSERT_GE(tokens.size(), 3u);
    const auto& xz = tokens[tokens.size() - 2];  // then the literal Q
    EXPECT_EQ(xz.position, 4095) << reference;
    EXPECT_EQ(xz.length, 2) << reference;
    Bytes back;
    std::string error;
    ASSERT_TRUE(decodePayload(payload, &back, &error)) << error;
    EXPECT_EQ(back, input);
  }
}

}  // namespace
}  // namespace mrnx::lzss
