// Tests of the mrnxc program itself, run as a separate process: the exit code the entry point
// returns, and an exhausted heap turned into "Out of memory." with exit code 3.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_folder.h"
#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;
using mrnx::testing::ChildResult;
using mrnx::testing::runChild;

using CliTest = mrnx::driver::ScratchFolder;

TEST_F(CliTest, ExitCodesReachTheShell) {
  write("mrnxdata.def", "ENTRY\nSUBENTRY STRING\nSTRING hello\nENDSUB\n");
  ChildResult ok = runChild(MRNXC_PATH, {}, dir_);
  EXPECT_EQ(ok.exitCode, 0);
  ASSERT_GE(ok.output.size(), 7u);
  EXPECT_EQ(ok.output.substr(ok.output.size() - 7), "\ndone.\n");
  EXPECT_TRUE(fs::exists(dir_ / "mrnx.dat"));
  EXPECT_EQ(runChild(MRNXC_PATH, {"-?"}, dir_).exitCode, 1);
  EXPECT_EQ(runChild(MRNXC_PATH, {"bare"}, dir_).exitCode, 2);
}

TEST_F(CliTest, ExhaustedHeapIsReported) {
#if defined(MRNX_SANITIZE)
  GTEST_SKIP() << "an address-space limit does not work with sanitizers";
#else
  if (std::string why = mrnx::testing::memoryLimitMissing(); !why.empty()) GTEST_SKIP() << why;
  // A 60 MB STRING subentry cannot be held in an address space of 40 MB.
  write("big.txt", std::string(60 << 20, 'x'));
  write("mrnxdata.def", "ENTRY\nSUBENTRY STRING\nSTRFILE big.txt\nENDSUB\n");
  ChildResult result = runChild(MRNXC_PATH, {}, dir_, 40000 * 1024);
  EXPECT_EQ(result.exitCode, 3);
  ASSERT_GE(result.output.size(), 14u);
  EXPECT_EQ(result.output.substr(result.output.size() - 14), "Out of memory.");
  EXPECT_FALSE(fs::exists(dir_ / "mrnx.dat"));
#endif
}

}  // namespace
