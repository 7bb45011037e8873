// Long runs that compress to a few kilobytes: verify, extract and decompile decode them as
// streams and give the right verdict, bytes and messages; a damaged one makes extract write
// nothing at all. The runs are made by the engines' own encoders, as a compiled data file
// would hold them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "lzss/block_compressor_x.h"
#include "lzw/string_compressor.h"
#include "reader/type_codes.h"
#include "tests/reader/data_file_builder.h"
#include "tool/content_view.h"
#include "tool/definition_writer.h"
#include "tool_runner.h"

namespace mrnx::testing {
namespace {

constexpr std::size_t kLzwRun = 24u << 20;  // one string of 24 MiB
constexpr std::size_t kLzssRun = 4u << 20;

Bytes lzwPayload(const std::string& text) {
  std::ostringstream out;
  lzw::StringCompressor compressor(&out, 0);
  compressor.encodeString(text);
  compressor.finish();
  return bytesOf(out.str());
}

Bytes lzssPayload(std::size_t n, std::uint8_t b) {
  std::ostringstream out;
  {
    lzss::BlockCompressorX block(&out);
    for (std::size_t i = 0; i < n; ++i) EXPECT_TRUE(block.appendByte(b));
    block.compress();
  }
  return bytesOf(out.str());
}

class BoundedDecodingTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    lzw_ = lzwPayload(std::string(kLzwRun, 'a'));
    lzss_ = lzssPayload(kLzssRun, 0x5A);
    ASSERT_LT(lzw_.size(), kLzwRun / 1000);
  }
  std::string file(const Bytes& lzw) {
    return writeFile("runs.dat", DataFileBuilder(1).entry().sub(2, lzw).sub(9, lzss_).build());
  }
  Bytes lzw_;
  Bytes lzss_;
};

TEST_F(BoundedDecodingTest, VerifyAndExtractLongRuns) {
  const std::string runs = file(lzw_);
  ToolRun run = runMrnxTool({"verify", runs});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, runs + ": ok, 1 entries, 2 subentries, 2 compressed payloads decoded\n");

  run = runMrnxTool({"extract", runs, "1:1"});
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.out.size(), kLzwRun + 1);
  EXPECT_EQ(run.out.find_first_not_of('a'), kLzwRun);
  EXPECT_EQ(run.out.back(), '\0');

  run = runMrnxTool({"extract", runs, "1:2", "-o-"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out == std::string(kLzssRun, '\x5A'));
}

TEST_F(BoundedDecodingTest, ShowCutsAStringLongerThanAnyTheCompilerWrites) {
  const std::string runs = file(lzw_);
  ToolRun run = runMrnxTool({"show", runs, "1:1"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string head = "1:1 " + std::string(reader::kindName(2)) + ", 1 string, " +
                           std::to_string(kLzwRun + 1) + " bytes\n  \"";
  ASSERT_EQ(run.out.compare(0, head.size(), head), 0) << run.out.substr(0, 200);
  const std::size_t kept = tool::kShownBytes + 256;
  const std::string tail = "\"  (cut)\n  ... 0 more strings, " +
                           std::to_string(kLzwRun + 1 - kept) +
                           " more bytes (show --all prints everything)\n";
  EXPECT_EQ(run.out.size(), head.size() + kept + tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);

  run = runMrnxTool({"show", runs, "1:1", "--all"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, head + std::string(kLzwRun, 'a') + "\"\n");
}

TEST_F(BoundedDecodingTest, DamagedLongRunWritesNothing) {
  // The last code cut off: the fault shows only at the very end of the decoding.
  Bytes cut = lzw_;
  cut.pop_back();
  const std::string runs = file(cut);
  ToolRun run = runMrnxTool({"extract", runs, "1:1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("LZW payload: code stream ends after"), std::string::npos) << run.err;

  // Into a file: one that is replaced, one rewritten in place (a second name), a new one and
  // one that cannot be opened, where the damage is still what is reported.
  writeText("earlier.bin", "earlier");
  std::filesystem::create_hard_link(path("earlier.bin"), path("other.bin"));
  writeText("replaced.bin", "replaced");
  for (const char* out : {"replaced.bin", "earlier.bin", "new.bin", "missing/out.bin"}) {
    run = runMrnxTool({"extract", runs, "1:1", "-o", path(out)});
    EXPECT_EQ(run.status, 1) << out;
    EXPECT_NE(run.err.find("LZW payload: code stream ends after"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(path("replaced.bin")), bytesOf("replaced")) << out;
    EXPECT_EQ(readFile(path("other.bin")), bytesOf("earlier")) << out;
    EXPECT_FALSE(std::filesystem::exists(path("new.bin"))) << out;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                            std::filesystem::directory_iterator()),
              4)
        << out;
  }

  run = runMrnxTool({"verify", runs});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("LZW payload: code stream ends after"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("1 problem found"), std::string::npos) << run.err;
}

TEST_F(BoundedDecodingTest, DecompileStopsAtTheFirstStringItCannotWrite) {
  // The overlong string is the first problem; the payload after it and the unterminated
  // sequence of the next subentry are never looked at.
  Bytes cut = lzwPayload(std::string("ok\0", 3) + std::string(kLzwRun, 'a') + std::string(1, '\0') +
                         std::string(1000, 'b'));
  cut.pop_back();
  const std::string runs =
      writeFile("strings.dat",
                DataFileBuilder(1).entry().sub(2, cut).sub(6, lzssPayload(kLzssRun, 'b')).build());
  ToolRun run = runMrnxTool({"decompile", runs, "-o", path("out")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "mrnxtool: " + runs + ": entry 1:1 string 2: a string of " +
                         std::to_string(kLzwRun) +
                         " bytes is longer than the 255 bytes one read of an included file "
                         "gives\n" +
                         "mrnxtool: " + runs + ": nothing written\n");
  EXPECT_FALSE(std::filesystem::exists(path("out")));
}

TEST(StreamedStringsTest, SameDefinitionAsTheStoredStrings) {
  // Many strings of 0 to 255 bytes, so that strings straddle the decoder's chunks and some
  // go to included files: the compressed sequence must read back exactly as the stored one.
  std::string strings;
  std::mt19937 rng(3);
  while (strings.size() < 600000) {
    const std::size_t length = rng() % 256;
    for (std::size_t i = 0; i < length; ++i) strings += static_cast<char>('a' + rng() % 26);
    strings += '\0';
  }
  auto definitionOf = [](std::uint16_t code, const Bytes& payload) {
    reader::DataFile file;
    std::string error;
    EXPECT_TRUE(reader::DataFile::open(DataFileBuilder(1).entry().sub(code, payload).build(), &file,
                                       &error))
        << error;
    tool::Definition definition;
    std::string problem;
    EXPECT_TRUE(tool::writeDefinition(file, &definition, &problem)) << problem;
    for (const tool::IncludeFile& include : definition.includes) {
      definition.text += include.name + "\n" + include.text;
    }
    return definition.text;
  };
  std::string stored = definitionOf(0, bytesOf(strings));
  const std::string streamed = definitionOf(2, lzwPayload(strings.substr(0, strings.size() - 1)));
  const std::string kind = "SUBENTRY STRING\n";
  stored.replace(stored.find(kind), kind.size(), "SUBENTRY STRCMP\n");
  EXPECT_NE(stored.find("STRFILE e1_1_1.txt"), std::string::npos);
  EXPECT_TRUE(stored == streamed);
}

}  // namespace
}  // namespace mrnx::testing
