// Tests of the encoder side: the payloads of the worked examples, the status word for bytes
// outside each set, the code width in force, the bit packer's final flush, and the
// StringCompressor's count, streaming and back-patch.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "lzw/string_compressor.h"
#include "test_support.h"

namespace mrnx::lzw::testing {
namespace {

TEST(EncoderTest, WorkedPayloads) {
  struct Case {
    std::uint16_t mode;
    std::vector<std::string> strings;
    std::string payload;
  };
  const Case cases[] = {
      {3, {"AB"}, "03 00 00 00 81 00 00"},
      {3, {"AAA"}, "04 00 00 00 41 10 00"},
      {3, {"AB", "AB"}, "06 00 00 00 81 00 D4 00"},
      {0, {"AB"}, "03 00 00 00 41 42 00 00"},
      {0, {""}, "01 00 00 00 00"},
      {1, {""}, "01 00 00 00 00"},
      {2, {""}, "01 00 00 00 00"},
      {3, {""}, "01 00 00 00 00"},
      {0, {}, "00 00 00 00"},
      {3, {}, "00 00 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ": " + c.payload);
    EXPECT_EQ(hex(compressStrings(c.mode, c.strings)), c.payload);
  }
}

TEST(EncoderTest, StatusMarksBytesOutsideTheSet) {
  struct Case {
    std::uint16_t mode;
    std::string rejected;
  };
  const Case cases[] = {
      {1, "a"}, {1, " "},    {1, "z"},    {1, "$"},    {3, "0"},    {3, " "},
      {3, "_"}, {2, "\x02"}, {2, "\x1F"}, {2, "\x7F"}, {2, "\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " byte " +
                 std::to_string(static_cast<std::uint8_t>(c.rejected[0])));
    for (const std::string& text : {c.rejected, "A" + c.rejected, c.rejected + "A"}) {
      StringCompressor compressor(nullptr, c.mode);
      compressor.encodeString("AB");
      EXPECT_EQ(compressor.status(), kStatusOk);
      compressor.encodeString(text);
      EXPECT_EQ(compressor.status(), kStatusFault);
      compressor.encodeString("AB");  // the status stays; bytes still count
      EXPECT_EQ(compressor.status(), kStatusFault);
      EXPECT_EQ(compressor.byteCount(), 3 + text.size() + 1 + 3);
    }
  }
  // Mode 0 accepts every byte.
  StringCompressor all(nullptr, 0);
  for (int b = 1; b < 256; ++b) all.encodeString(std::string(1, static_cast<char>(b)));
  EXPECT_EQ(all.status(), kStatusOk);
  EXPECT_EQ(all.byteCount(), 510u);
}

TEST(EncoderTest, CodesTakeTheWidthInForce) {
  struct Case {
    std::uint16_t mode;
    std::string text;  // learned first, enough to give the width-raising code or not
    std::uint16_t width;
  };
  std::string mode3Text;
  for (char c = 'A'; c <= 'Z'; ++c) mode3Text += std::string{c, 'a'};  // 51 new entries
  const Case cases[] = {
      {3, "", 6}, {3, mode3Text.substr(0, 8), 6}, {3, mode3Text, 7}, {0, "", 8}, {0, "AB", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " " + c.text);
    VectorEngine engine(c.mode);
    engine.encodeBytes(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size());
    engine.encodeByte(0);
    engine.putCode(engine.current(), true);
    EXPECT_EQ(engine.codeWidth(), c.width);
    // Eight codes fill exactly `width` bytes; a small code (1) still takes the full width,
    // and the final flag adds no byte when no bits are pending.
    engine.out.clear();
    for (int i = 0; i < 8; ++i) engine.putCode(engine.nodeForCode(1), i == 7);
    EXPECT_EQ(engine.out.size(), c.width);
  }
}

TEST(EncoderTest, PutCodePacksLeastSignificantBitFirst) {
  VectorEngine engine(3);                           // width 6
  engine.putCode(engine.nodeForCode(0x2A), false);  // 101010
  engine.putCode(engine.nodeForCode(0x15), false);  // 010101
  engine.putCode(engine.nodeForCode(0x33), true);   // 110011, then flush
  // Each code's low bits first; a code goes on in the next byte's low bits.
  EXPECT_EQ(hex(engine.out), "6A 35 03");
}

TEST(StringCompressorTest, StreamsCodesAndBackPatchesTheCount) {
  std::ostringstream file;
  file << "XY";
  StringCompressor compressor(&file, 3);
  EXPECT_EQ(file.str(), std::string("XY\0\0\0\0", 6));
  compressor.encodeString("AB");
  // Codes reach the file as matches end: A and B are written, the zero byte's match is open.
  EXPECT_EQ(file.str().size(), 2u + 4u + 1u);
  compressor.encodeString("AB");
  EXPECT_EQ(compressor.byteCount(), 6u);
  compressor.finish();
  file << "Z";  // the stream is back at its end
  const std::string bytes = file.str();
  EXPECT_EQ(hex({bytes.begin(), bytes.end()}), "58 59 06 00 00 00 81 00 D4 00 5A");
}

TEST(StringCompressorTest, WithoutFileOnlyCounts) {
  StringCompressor compressor(nullptr, 0);
  compressor.encodeString("hello");
  compressor.encodeString("");
  EXPECT_EQ(compressor.byteCount(), 7u);
  compressor.finish();
}

}  // namespace
}  // namespace mrnx::lzw::testing
