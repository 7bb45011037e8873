// Tests of the mrnxc program itself, run as a separate process: the exit code the entry point
// returns, and an exhausted heap turned into "Out of memory." with exit code 3.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int rc;
  std::string out;
};

// Runs `command` through the shell in `dir` and collects its standard output.
Result shell(const fs::path& dir, const std::string& command) {
  std::string full = "cd '" + dir.string() + "' && " + command;
  Result result{-1, ""};
  if (std::FILE* pipe = popen(full.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      result.out.append(buffer, n);
    }
    int status = pclose(pipe);
    result.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return result;
}

using CliTest = mrnx::driver::ScratchFolder;

TEST_F(CliTest, ExitCodesReachTheShell) {
  write("mrnxdata.def", "ENTRY\nSUBENTRY STRING\nSTRING hello\nENDSUB\n");
  Result ok = shell(dir_, std::string("'") + MRNXC_PATH + "'");
  EXPECT_EQ(ok.rc, 0);
  EXPECT_EQ(ok.out.substr(ok.out.size() - 7), "\ndone.\n");
  EXPECT_TRUE(fs::exists(dir_ / "mrnx.dat"));
  EXPECT_EQ(shell(dir_, std::string("'") + MRNXC_PATH + "' -?").rc, 1);
  EXPECT_EQ(shell(dir_, std::string("'") + MRNXC_PATH + "' bare").rc, 2);
}

TEST_F(CliTest, ExhaustedHeapIsReported) {
#if defined(MRNX_SANITIZE)
  GTEST_SKIP() << "an address-space limit does not work with sanitizers";
#else
  // A 60 MB STRING subentry cannot be held in an address space of 40 MB.
  write("big.txt", std::string(60 << 20, 'x'));
  write("mrnxdata.def", "ENTRY\nSUBENTRY STRING\nSTRFILE big.txt\nENDSUB\n");
  Result result = shell(dir_, std::string("ulimit -v 40000; '") + MRNXC_PATH + "'");
  EXPECT_EQ(result.rc, 3);
  EXPECT_EQ(result.out.substr(result.out.size() - 14), "Out of memory.");
  EXPECT_FALSE(fs::exists(dir_ / "mrnx.dat"));
#endif
}

}  // namespace
