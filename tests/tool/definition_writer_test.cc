// The definition text decompile writes for hand-built files: the worked example line by
// line, included files for long strings, and the first string or payload that no definition
// file gives back, reported instead.
#include "tool/definition_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/reader/data_file_builder.h"
#include "tests/tool/engine_payloads.h"

namespace mrnx::tool {
namespace {

using testing::Bytes;
using testing::bytesOf;
using testing::DataFileBuilder;

// ASSERT_TRUE cannot be used in a function that returns a value, so a file that fails to open is
// recorded as a failure and the test goes on with the file object as open left it.
reader::DataFile openOrDie(const Bytes& bytes) {
  reader::DataFile file;
  std::string error;
  EXPECT_TRUE(reader::DataFile::open(bytes, &file, &error)) << error;
  return file;
}

TEST(DefinitionWriterTest, WorkedExample) {
  Definition def;
  std::string problem;
  ASSERT_TRUE(writeDefinition(openOrDie(testing::workedExample()), &def, &problem));
  EXPECT_EQ(
      def.text,
      "; Written by mrnxtool decompile. Compile with mrnxc in this folder.\n"
      "VERSION 3\n"
      "ENTRY\nSUBENTRY STRING\nSTRING ab\nSTRING {}\nENDSUB\nENDENT\n"
      "ENTRY\nSUBENTRY RAWDATA\nDB 0x01 0x41 0x34 0x12 0xFE 0xFF 0xFF 0xFF\nENDSUB\nENDENT\n");
  EXPECT_TRUE(def.includes.empty());
}

// Neighbouring long strings share an included file until something ends it. Here a and b fill the
// first file and b closes it, c starts the second, "short" fits a STRING line and so closes that
// one, and the last a needs a third. The names carry entry, subentry and a running number; the
// empty first entry is why they start with e2.
TEST(DefinitionWriterTest, LongStringsGoToIncludedFiles) {
  Bytes payload;
  auto add = [&](const std::string& s) {
    payload.insert(payload.end(), s.begin(), s.end());
    payload.push_back(0);
  };
  const std::string a(100, 'a');
  const std::string b(255, 'b');  // must end its file
  const std::string c(120, 'c');
  add(a);
  add(b);
  add(c);
  add("short");
  add(a);
  // Twenty bytes fill one DB line of 16 and leave 4 for a second.
  Bytes block(20, 7);
  Definition def;
  std::string problem;
  ASSERT_TRUE(writeDefinition(
      openOrDie(DataFileBuilder(-1).entry().entry().sub(0, payload).sub(1, block).build()), &def,
      &problem));
  EXPECT_EQ(def.text,
            "; Written by mrnxtool decompile. Compile with mrnxc in this folder.\n"
            "VERSION -1\n"
            "ENTRY\nENDENT\n"
            "ENTRY\nSUBENTRY STRING\n"
            "STRFILE e2_1_1.txt\nSTRFILE e2_1_2.txt\nSTRING short\nSTRFILE e2_1_3.txt\nENDSUB\n"
            "SUBENTRY RAWDATA\n"
            "DB 0x07 0x07 0x07 0x07 0x07 0x07 0x07 0x07 0x07 0x07 0x07 0x07 0x07 0x07 0x07 0x07\n"
            "DB 0x07 0x07 0x07 0x07\n"
            "ENDSUB\nENDENT\n");
  ASSERT_EQ(def.includes.size(), 3u);
  EXPECT_EQ(def.includes[0].name, "e2_1_1.txt");
  // A newline follows a and c, but none follows the 255 characters of b.
  EXPECT_EQ(def.includes[0].text, a + "\n" + b);
  EXPECT_EQ(def.includes[1].text, c + "\n");
  EXPECT_EQ(def.includes[2].text, a + "\n");
}

// The offset in the data file of the first byte where `coded` differs from the compiler's
// `payload`, for a lone subentry (its payload starts at 22).
std::string differsAt(const Bytes& payload, const Bytes& coded) {
  // The four-iterator form of mismatch stops at the end of the shorter payload. When one is a
  // prefix of the other, k is the shorter length, so the offset is that of the first surplus byte.
  const std::size_t k = static_cast<std::size_t>(
      std::mismatch(payload.begin(), payload.end(), coded.begin(), coded.end()).first -
      payload.begin());
  return "entry 1:1 at offset " + std::to_string(22 + k) + ": the ";
}

constexpr const char* kOtherwise =
    " stream differs here from the one mrnxc writes for the same bytes, so no definition file "
    "compiles back to it";

// Each case must fail with its exact message. The closing loop then shows that the refusals come
// from how the bytes were coded, as the same strings and run pass when the compiler's engines code
// them.
TEST(DefinitionWriterTest, ReportsTheFirstPayloadNoDefinitionGivesBack) {
  // This run has no closing zero byte, so it is used only under code 9; under code 0 such bytes
  // are refused as unterminated.
  const Bytes run(40, 'a');
  // The explicit length keeps the embedded zero bytes, at which a plain literal would be cut: 12 +
  // 1 + 8 + 1 = 22, the byte count the LZW message below quotes.
  const Bytes strings = bytesOf(std::string("aaaaaaaaaaaa\0aaaaaaaa\0", 22));
  const Bytes lzssRun = testing::compilerLzss(run);
  Bytes lzssExtra = testing::compilerLzss(strings);
  // This stream still decodes, so the surplus byte is found only by comparing with the compiler's
  // stream, and the offset is that of the last byte.
  lzssExtra.push_back(0);
  Bytes lzssPadding = testing::compilerLzss(bytesOf(std::string("x\0", 2)));
  // With the 4 length bytes the payload has 7, so the changed byte has index 6 and is reported at
  // offset 22 + 6 = 28.
  lzssPadding.back() |= 0x80;  // 18 bits in 3 bytes: the top bits are padding
  Bytes lzwExtra = testing::compilerLzw(0, strings);
  // Unlike the LZSS case, the decoder itself refuses this byte, so the expected message is a
  // decoding error.
  lzwExtra.push_back(0);
  const Bytes lzwPerByte = testing::OneCodePerByte(0).code(strings);
  const Bytes lzwRun = testing::compilerLzw(0, strings);
  struct Case {
    const char* name;
    Bytes file;
    std::string problem;
  };
  // An impossible length is reported at 22, where the length field stands, and decoding errors at
  // 26, just past its four bytes. The last row has faults in subentries 2 and 3 and expects only
  // the first of them.
  const Case cases[] = {
      {"braces", DataFileBuilder().entry().sub(0, bytesOf(std::string("ok\0{}\0", 6))).build(),
       "entry 1:1 string 2: the two characters {} are read as the empty string wherever they "
       "stand"},
      {"unterminated", DataFileBuilder().entry().sub(0, {'a', 'b'}).build(),
       "entry 1:1 string 1: the string sequence does not end in a zero byte"},
      {"implausible length", DataFileBuilder().entry().compressed(9, 1000, {1}).build(),
       "entry 1:1 at offset 22: uncompressed length 1000 cannot come from 1 stream bytes (at most "
       "0)"},
      {"LZSS match first", DataFileBuilder().entry().compressed(9, 4, {0xFF, 0xFF, 0xFF}).build(),
       "entry 1:1 at offset 26: the stream does not decode: match token before any byte was "
       "produced"},
      {"LZSS literals only", DataFileBuilder().entry().sub(9, testing::lzssLiterals(run)).build(),
       differsAt(lzssRun, testing::lzssLiterals(run)) + "LZSS" + kOtherwise},
      {"LZSS byte after the stream", DataFileBuilder().entry().sub(6, lzssExtra).build(),
       "entry 1:1 at offset " + std::to_string(22 + lzssExtra.size() - 1) + ": the LZSS" +
           kOtherwise},
      {"LZSS padding bits set", DataFileBuilder().entry().sub(6, lzssPadding).build(),
       "entry 1:1 at offset " + std::to_string(22 + lzssPadding.size() - 1) + ": the LZSS" +
           kOtherwise},
      {"LZW one code per byte", DataFileBuilder().entry().sub(2, lzwPerByte).build(),
       differsAt(lzwRun, lzwPerByte) + "LZW" + kOtherwise},
      {"LZW byte after the codes", DataFileBuilder().entry().sub(2, lzwExtra).build(),
       "entry 1:1 at offset 26: the stream does not decode: LZW payload: codes continue past "
       "the byte count 22"},
      {"only the first is reported",
       DataFileBuilder().entry().sub(0, {'o', 'k', 0}).sub(0, {'{', '}', 0}).sub(0, {'a'}).build(),
       "entry 1:2 string 1: the two characters {} are read as the empty string wherever they "
       "stand"},
  };
  for (const Case& c : cases) {
    Definition def;
    std::string problem;
    EXPECT_FALSE(writeDefinition(openOrDie(c.file), &def, &problem)) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
  }
  // The same streams as the compiler writes them are written back.
  for (const auto& [code, payload] : {std::pair<std::uint16_t, Bytes>{9, lzssRun},
                                      {6, testing::compilerLzss(strings)},
                                      {2, lzwRun},
                                      {5, testing::compilerLzw(3, strings)}}) {
    Definition def;
    std::string problem;
    // LZW mode 0 goes with subentry code 2 and mode 3 with code 5.
    EXPECT_TRUE(writeDefinition(openOrDie(DataFileBuilder().entry().sub(code, payload).build()),
                                &def, &problem))
        << code << ": " << problem;
  }
}

// The same file is written twice, once with the text kept in the definition and once through
// spill, and both results must match.
TEST(DefinitionWriterTest, SpilledTextIsTheTextKeptInMemory) {
  // Enough entries for several pieces, with strings, long strings and byte blocks.
  DataFileBuilder builder(7);
  // Every 97th entry, from 0 on, gets 150 more characters, which sends its string to an included
  // file. Block sizes run from 0 to 39, so there are empty blocks as well as blocks of three DB
  // lines (16 + 16 + 7).
  for (int n = 0; n < 20000; ++n) {
    Bytes strings;
    const std::string text =
        "entry " + std::to_string(n) + (n % 97 == 0 ? std::string(150, 'x') : "");
    strings.insert(strings.end(), text.begin(), text.end());
    strings.push_back(0);
    builder.entry().sub(0, strings).sub(1, Bytes(static_cast<std::size_t>(n % 40), 0x5A));
  }
  const reader::DataFile file = openOrDie(builder.build());
  Definition kept;
  std::string problem;
  ASSERT_TRUE(writeDefinition(file, &kept, &problem));
  // Below 3 MiB of text the count of pieces checked further down would prove little, so the test
  // stops here if the input ever shrinks.
  ASSERT_GT(kept.text.size(), std::size_t{3} << 20);

  std::string spilled;
  int pieces = 0;
  Definition streamed;
  streamed.spill = [&](std::string_view text) {
    spilled += text;
    ++pieces;
  };
  ASSERT_TRUE(writeDefinition(file, &streamed, &problem));
  EXPECT_GT(pieces, 2);
  // Nothing may be left behind in text: a caller that sets spill gets the last piece through it
  // too.
  EXPECT_TRUE(streamed.text.empty());
  // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of text, as EXPECT_EQ
  // would.
  EXPECT_TRUE(spilled == kept.text);
  // The loop indexes both lists by the same i, so unequal sizes must end the test first.
  ASSERT_EQ(streamed.includes.size(), kept.includes.size());
  for (std::size_t i = 0; i < kept.includes.size(); ++i) {
    EXPECT_EQ(streamed.includes[i].name, kept.includes[i].name);
    EXPECT_EQ(streamed.includes[i].text, kept.includes[i].text);
  }
}

}  // namespace
}  // namespace mrnx::tool
