// The byte sources and the data-file sink: the 4-byte header at the position the stream had
// at construction, the file position behind the last stream byte afterwards, the order and
// byte order of appended values, and the strings with their zero bytes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "lzss/block_compressor_x.h"
#include "lzss/payload_decoder.h"
#include "lzss/string_compressor_x.h"
#include "lzss_test_util.h"

namespace mrnx::lzss {
namespace {

using testing::Bytes;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Text written before and after the compressor shows where the header and the stream land.
class FramingTest : public ::testing::Test {
 protected:
  FramingTest() { out.write("PRE", 3); }
  // Everything behind the prefix, after writing a trailing marker at the current position.
  Bytes payloadThenMark() {
    out.put('!');
    const Bytes all = bytesOf(out.str());
    EXPECT_EQ(Bytes(all.begin(), all.begin() + 3), bytesOf("PRE"));
    EXPECT_EQ(all.back(), '!');
    return Bytes(all.begin() + 3, all.end() - 1);
  }
  std::ostringstream out;
};

TEST_F(FramingTest, EmptyBlockWritesOnlyTheHeader) {
  BlockCompressorX block(&out);
  EXPECT_EQ(out.str().size(), 7u);  // the header is reserved at construction
  block.compress();
  EXPECT_EQ(payloadThenMark(), (Bytes{0, 0, 0, 0}));
}

TEST_F(FramingTest, AppendedValuesLittleEndianInOrder) {
  BlockCompressorX block(&out);
  ASSERT_TRUE(block.appendByte(1));
  ASSERT_TRUE(block.appendWord(2));
  ASSERT_TRUE(block.appendLong(3));
  EXPECT_EQ(Bytes(block.data(), block.data() + block.size()),
            (Bytes{0x01, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00}));
  block.compress();
  EXPECT_EQ(payloadThenMark(),
            (Bytes{0x07, 0, 0, 0, 0x02, 0x08, 0x00, 0x30, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(FramingTest, WideValuesKeepAllTheirBytes) {
  BlockCompressorX block(&out);
  ASSERT_TRUE(block.appendWord(0xBEEF));
  ASSERT_TRUE(block.appendLong(0x12345678));
  EXPECT_EQ(Bytes(block.data(), block.data() + block.size()),
            (Bytes{0xEF, 0xBE, 0x78, 0x56, 0x34, 0x12}));
}

struct StringCase {
  const char* name;
  std::vector<std::string> strings;
  Bytes payload;
};

TEST(StringCompressorTest, DeliversEachStringAndItsZero) {
  const StringCase cases[] = {
      {"empty list", {}, {0, 0, 0, 0}},
      {"hi", {"hi"}, {0x03, 0, 0, 0, 0xD0, 0xA4, 0x01, 0x00}},
      {"a and b", {"a", "b"}, {0x04, 0, 0, 0, 0xC2, 0x00, 0x10, 0x03, 0x00}},
      {"empty string is its zero alone", {""}, {0x01, 0, 0, 0, 0x00, 0x00}},
  };
  for (const StringCase& c : cases) {
    deffile::RecordList<StringRecord> list;
    for (const std::string& s : c.strings) list.append().text = s;
    std::ostringstream out;
    StringCompressorX strings(&out, list.head());
    strings.compress();
    EXPECT_EQ(bytesOf(out.str()), c.payload) << c.name;
    // The compiler adds the strings one by one as their lines are read.
    std::ostringstream added;
    StringCompressorX oneByOne(&added);
    for (const std::string& s : c.strings) oneByOne.appendString(s);
    oneByOne.compress();
    EXPECT_EQ(bytesOf(added.str()), c.payload) << c.name << ", added one by one";
  }
}

TEST(StringCompressorTest, ManyStringsDecodeToTheirConcatenation) {
  deffile::RecordList<StringRecord> list;
  Bytes expected;
  for (int i = 0; i < 3000; ++i) {
    std::string s = "string number " + std::to_string(i * 7919 % 1000);
    if (i % 10 == 0) s.clear();
    list.append().text = s;
    expected.insert(expected.end(), s.begin(), s.end());
    expected.push_back(0);
  }
  std::ostringstream out;
  StringCompressorX strings(&out, list.head());
  strings.compress();
  // The bulk copy must code exactly what the byte-by-byte source codes.
  EXPECT_EQ(bytesOf(out.str()), testing::compressBlock(expected));
  Bytes back;
  std::string error;
  ASSERT_TRUE(decodePayload(bytesOf(out.str()), &back, &error)) << error;
  EXPECT_EQ(back, expected);
}

// Blocks pass the old 16-bit limits: sizes around 32767 and 65535 and far beyond.
TEST(BlockCompressorTest, LargeBlocksRoundTrip) {
  for (std::size_t n : {32767u, 32768u, 65535u, 65536u, 65537u, 1000003u}) {
    Bytes input = testing::randomBytes(n, 4, static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; i += 5000) input[i] = static_cast<std::uint8_t>(i);
    const Bytes payload = testing::compressBlock(input);
    ASSERT_FALSE(payload.empty());
    EXPECT_EQ(payload[0] | payload[1] << 8 | payload[2] << 16, static_cast<int>(n));
    Bytes back;
    std::string error;
    ASSERT_TRUE(decodePayload(payload, &back, &error)) << error;
    EXPECT_EQ(back, input) << n;
  }
}

// A source that holds back bytes: getByte sometimes delivers nothing while atEnd is false.
// encode must count only the delivered bytes and code them as the block does.
class StutteringSource : public FileCompressorX {
 public:
  StutteringSource(std::ostream* out, Bytes bytes)
      : FileCompressorX(out), bytes_(std::move(bytes)) {}
  bool getByte(std::uint8_t& byte) override {
    if (++calls_ % 3 == 0 || next_ >= bytes_.size()) return false;
    byte = bytes_[next_++];
    return true;
  }
  bool atEnd() override { return next_ >= bytes_.size(); }

 private:
  Bytes bytes_;
  std::size_t next_ = 0;
  int calls_ = 0;
};

TEST(FileCompressorTest, ByteSourceThatStuttersCodesTheSameStream) {
  const Bytes input = testing::randomBytes(20000, 3, 5);
  std::ostringstream out;
  StutteringSource source(&out, input);
  source.compress();
  EXPECT_EQ(bytesOf(out.str()), testing::compressBlock(input));
  EXPECT_EQ(source.bytesIn(), 20000);
}

}  // namespace
}  // namespace mrnx::lzss
