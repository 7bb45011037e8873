// Long runs that compress to a few kilobytes: verify and extract decode them as streams and
// give the right verdict and bytes; a damaged one makes extract write nothing at all. The
// runs are made by the engines' own encoders, as a compiled data file would hold them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "lzss/block_compressor_x.h"
#include "lzw/string_compressor.h"
#include "tests/reader/data_file_builder.h"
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

TEST_F(BoundedDecodingTest, DamagedLongRunWritesNothing) {
  // The last code cut off: the fault shows only at the very end of the decoding.
  Bytes cut = lzw_;
  cut.pop_back();
  const std::string runs = file(cut);
  ToolRun run = runMrnxTool({"extract", runs, "1:1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("LZW payload: code stream ends after"), std::string::npos) << run.err;

  run = runMrnxTool({"verify", runs});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("LZW payload: code stream ends after"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("1 problem found"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace mrnx::testing
