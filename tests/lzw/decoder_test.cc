// Tests of the decoder: the worked payloads string by string, round trips in every mode,
// decoded strings of exactly 256 and 512 bytes, and damaged payloads that must fail with
// their exact message.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lzw/payload_decoder.h"
#include "test_support.h"

namespace mrnx::lzw::testing {
namespace {

// A payload's strings as decodeString returns them, one per code.
std::vector<std::string> decodedStrings(const std::string& payloadHex, std::uint16_t mode) {
  const std::vector<std::uint8_t> payload = unhex(payloadHex);
  const std::uint32_t count = payload[0] | payload[1] << 8 | payload[2] << 16 | payload[3] << 24;
  PayloadDecoder decoder(std::span<const std::uint8_t>(payload).subspan(4), mode, count);
  std::vector<std::string> strings;
  std::uint32_t length = 0;
  while (const std::uint8_t* text = decoder.decodeString(&length)) {
    EXPECT_EQ(text[length], 0) << "zero byte behind the string";
    strings.emplace_back(reinterpret_cast<const char*>(text), length);
  }
  EXPECT_EQ(decoder.status(), kStatusOk);
  EXPECT_EQ(decoder.remaining(), 0u);
  EXPECT_FALSE(decoder.overrun());
  return strings;
}

TEST(DecoderTest, WorkedPayloadsStringByString) {
  const std::string z("\0", 1);
  using Strings = std::vector<std::string>;
  EXPECT_EQ(decodedStrings("03 00 00 00 81 00 00", 3), (Strings{"A", "B", z}));
  EXPECT_EQ(decodedStrings("04 00 00 00 41 10 00", 3), (Strings{"A", "A", "A", z}));
  EXPECT_EQ(decodedStrings("06 00 00 00 81 00 D4 00", 3), (Strings{"A", "B", z, "AB", z}));
  EXPECT_EQ(decodedStrings("03 00 00 00 41 42 00 00", 0), (Strings{"A", "B", z}));
  EXPECT_EQ(decodedStrings("01 00 00 00 00", 1), (Strings{z}));
  // A count of 0 yields nothing and reads nothing, even with no code bytes at all.
  EXPECT_EQ(decodedStrings("00 00 00 00", 2), Strings{});
}

TEST(DecoderTest, DecodeStringNoticesTheEndOfTheCodes) {
  const std::vector<std::uint8_t> codes = unhex("81");  // code 1, then 2 of 6 bits
  PayloadDecoder decoder(codes, 3, 3);
  std::uint32_t length = 0;
  ASSERT_NE(decoder.decodeString(&length), nullptr);
  EXPECT_EQ(length, 1u);
  EXPECT_FALSE(decoder.overrun());
  decoder.decodeString(&length);
  EXPECT_TRUE(decoder.overrun());
  // The whole-stream path needs a fresh decoder.
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_FALSE(decoder.decodeAll(&out, &error));
  EXPECT_EQ(error, "LZW payload: the decoder has already been used");
}

TEST(DecoderTest, RoundTripsInEveryMode) {
  for (std::uint16_t mode : {0, 1, 2, 3, 9}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {0},
        shortStrings(mode, 3000, 1),
        longText(mode, 50000, 2),
        randomBytes(mode, 200000, 3),  // fills the dictionary
        std::vector<std::uint8_t>(5000, 'A'),
    };
    for (const auto& input : inputs) {
      const std::vector<std::uint8_t> payload = compressBytes(mode, input);
      std::vector<std::uint8_t> out;
      std::string error;
      ASSERT_TRUE(decodePayload(payload, mode, &out, &error)) << error;
      // compressBytes adds the zero byte that ends the last string.
      std::vector<std::uint8_t> expected = input;
      if (!expected.empty() && expected.back() != 0) expected.push_back(0);
      EXPECT_EQ(out, expected);
    }
  }
}

TEST(DecoderTest, StringsOfWholeBufferSizesKeepTheirZeroByte) {
  // In a run of one byte every match is one longer than the one before, so the decoder
  // spells strings of every length up to about 530, 256 and 512 among them.
  const std::vector<std::uint8_t> run(140000, 'A');
  const std::vector<std::uint8_t> payload = compressBytes(3, run);
  PayloadDecoder decoder(std::span<const std::uint8_t>(payload).subspan(4), 3,
                         static_cast<std::uint32_t>(run.size() + 1));
  std::set<std::uint32_t> lengths;
  std::uint32_t length = 0;
  while (const std::uint8_t* text = decoder.decodeString(&length)) {
    lengths.insert(length);
    ASSERT_EQ(text[length], 0);
    ASSERT_LT(length, decoder.pendingCapacity());
  }
  EXPECT_EQ(decoder.status(), kStatusOk);
  EXPECT_TRUE(lengths.count(256));
  EXPECT_TRUE(lengths.count(512));
}

TEST(DecoderTest, DamagedPayloadsFailCleanly) {
  struct Case {
    std::uint16_t mode;
    std::string payload;
    std::string error;
  };
  const Case cases[] = {
      {3, "", "LZW payload: 0 bytes, shorter than the byte count"},
      {3, "03 00 00", "LZW payload: 3 bytes, shorter than the byte count"},
      {3, "03 00 00 00", "LZW payload: code stream ends after 0 of 3 bytes"},
      {3, "03 00 00 00 81", "LZW payload: code stream ends after 1 of 3 bytes"},
      {3, "05 00 00 00 81 00 00", "LZW payload: code stream ends after 4 of 5 bytes"},
      {3, "02 00 00 00 81 00 00", "LZW payload: codes continue past the byte count 2"},
      {0, "00 00 00 00 00", "LZW payload: codes continue past the byte count 0"},
      {3, "04 00 00 00 81 00 D4 00",
       "LZW payload: a code decodes past the byte count after 3 of 4 bytes"},
      {3, "03 00 00 00 3C 00 00",
       "LZW payload: code near byte 4 is not in the dictionary (after 0 of 3 bytes)"},
      {3, "03 00 00 00 81 3F 00",
       "LZW payload: code near byte 5 is not in the dictionary (after 1 of 3 bytes)"},
      {3, "03 00 00 00 81 00 40", "LZW payload: nonzero bits follow the last code"},
      // A count of 4 GB in a 10-byte payload ends with the codes, not with the count.
      {3, "FF FF FF FF 81 00 00 00 00 00",
       "LZW payload: code stream ends after 8 of 4294967295 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    std::vector<std::uint8_t> out = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(decodePayload(unhex(c.payload), c.mode, &out, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(out.empty());
  }
}

TEST(DecoderTest, EveryDamagedByteOfARealPayloadEndsCleanly) {
  // One payload, each byte in turn changed: decoding must end, with a message or with bytes
  // of the counted length, never beyond.
  const std::vector<std::uint8_t> good = compressBytes(2, longText(2, 3000, 4));
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
      std::vector<std::uint8_t> damaged = good;
      damaged[i] ^= flip;
      std::vector<std::uint8_t> out;
      std::string error;
      if (decodePayload(damaged, 2, &out, &error)) {
        const std::uint32_t count =
            damaged[0] | damaged[1] << 8 | damaged[2] << 16 | damaged[3] << 24;
        EXPECT_EQ(out.size(), count);
      } else {
        EXPECT_EQ(error.rfind("LZW payload: ", 0), 0u) << error;
      }
    }
  }
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_TRUE(decodePayload(good, 2, &out, &error)) << error;
}

}  // namespace
}  // namespace mrnx::lzw::testing
