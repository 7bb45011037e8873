// The definition text decompile writes for hand-built files: the worked example line by
// line, included files for long strings, and the strings that are reported instead.
#include "tool/definition_writer.h"

#include <gtest/gtest.h>

#include "tests/reader/data_file_builder.h"

namespace mrnx::tool {
namespace {

using testing::Bytes;
using testing::DataFileBuilder;

reader::DataFile openOrDie(const Bytes& bytes) {
  reader::DataFile file;
  std::string error;
  EXPECT_TRUE(reader::DataFile::open(bytes, &file, &error)) << error;
  return file;
}

TEST(DefinitionWriterTest, WorkedExample) {
  Definition def;
  std::vector<std::string> problems;
  ASSERT_TRUE(writeDefinition(openOrDie(testing::workedExample()), &def, &problems));
  EXPECT_EQ(
      def.text,
      "; Written by mrnxtool decompile. Compile with mrnxc in this folder.\n"
      "VERSION 3\n"
      "ENTRY\nSUBENTRY STRING\nSTRING ab\nSTRING {}\nENDSUB\nENDENT\n"
      "ENTRY\nSUBENTRY RAWDATA\nDB 0x01 0x41 0x34 0x12 0xFE 0xFF 0xFF 0xFF\nENDSUB\nENDENT\n");
  EXPECT_TRUE(def.includes.empty());
}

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
  Bytes block(20, 7);
  Definition def;
  std::vector<std::string> problems;
  ASSERT_TRUE(writeDefinition(
      openOrDie(DataFileBuilder(-1).entry().entry().sub(0, payload).sub(1, block).build()), &def,
      &problems));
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
  EXPECT_EQ(def.includes[0].text, a + "\n" + b);
  EXPECT_EQ(def.includes[1].text, c + "\n");
  EXPECT_EQ(def.includes[2].text, a + "\n");
}

TEST(DefinitionWriterTest, ReportsWhatCannotBeWrittenBack) {
  Bytes braces = {'{', '}', 0, 'o', 'k', 0};
  Bytes unterminated = {'a', 'b'};
  Bytes b = DataFileBuilder()
                .entry()
                .sub(0, braces)
                .sub(0, unterminated)
                .compressed(9, 1000, {1})
                .build();
  Definition def;
  std::vector<std::string> problems;
  EXPECT_FALSE(writeDefinition(openOrDie(b), &def, &problems));
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "entry 1:1 string 1: the two characters {} are read as the empty string wherever "
                "they stand",
                "entry 1:2 string 1: the string sequence does not end in a zero byte",
                "entry 1:3 at offset 42: uncompressed length 1000 cannot come from 1 stream bytes "
                "(at most 0)"}));
}

TEST(DefinitionWriterTest, SpilledTextIsTheTextKeptInMemory) {
  // Enough entries for several pieces, with strings, long strings and byte blocks.
  DataFileBuilder builder(7);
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
  std::vector<std::string> problems;
  ASSERT_TRUE(writeDefinition(file, &kept, &problems));
  ASSERT_GT(kept.text.size(), std::size_t{3} << 20);

  std::string spilled;
  int pieces = 0;
  Definition streamed;
  streamed.spill = [&](std::string_view text) {
    spilled += text;
    ++pieces;
  };
  ASSERT_TRUE(writeDefinition(file, &streamed, &problems));
  EXPECT_GT(pieces, 2);
  EXPECT_TRUE(streamed.text.empty());
  EXPECT_TRUE(spilled == kept.text);
  ASSERT_EQ(streamed.includes.size(), kept.includes.size());
  for (std::size_t i = 0; i < kept.includes.size(); ++i) {
    EXPECT_EQ(streamed.includes[i].name, kept.includes[i].name);
    EXPECT_EQ(streamed.includes[i].text, kept.includes[i].text);
  }
}

}  // namespace
}  // namespace mrnx::tool
