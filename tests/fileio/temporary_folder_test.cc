// Tests of the temporary folder: moved into place as a whole or file by file, removed with
// everything in it when dropped, and removed by an interrupting signal before the process
// ends with it.
#include "fileio/temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace mrnx::fileio {
namespace {

namespace fs = std::filesystem;

class TemporaryFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mrnx-folder-" + std::to_string(std::random_device()()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> all;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
      all.push_back(item.path().lexically_relative(folder).string());
    }
    std::sort(all.begin(), all.end());
    return all;
  }
  static void fill(const TemporaryFolder& temp, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) std::ofstream(temp.pathOf(i)) << "file " << i;
  }
  fs::path dir_;
};

TEST_F(TemporaryFolderTest, MovedAsAWholeOrFileByFileOrRemoved) {
  const std::string target = (dir_ / "out").string();
  {
    TemporaryFolder dropped;
    ASSERT_TRUE(dropped.create(target, {"a.txt", "b.txt"}));
    fill(dropped, 1);  // one of the two files written: a failure half-way
  }
  EXPECT_TRUE(names(dir_).empty());
  TemporaryFolder whole;
  ASSERT_TRUE(whole.create(target, {"a.txt", "b.txt"}));
  fill(whole, 2);
  ASSERT_TRUE(whole.moveTo(target));
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"out", "out/a.txt", "out/b.txt"}));
  TemporaryFolder files;
  ASSERT_TRUE(files.create(target, {"b.txt", "c.txt"}));
  fill(files, 2);
  ASSERT_TRUE(files.moveFile(0, target));
  ASSERT_TRUE(files.moveFile(1, target));
  EXPECT_FALSE(files.moveTo(target));  // a folder with files cannot be replaced whole
  std::ifstream in(dir_ / "out" / "b.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "file 0");
}

TEST_F(TemporaryFolderTest, InterruptingSignalsRemoveIt) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      TemporaryFolder temp;
      if (!temp.create((dir_ / "out").string(), {"a.txt", "b.txt", "c.txt"})) _exit(10);
      fill(temp, 2);
      raise(signal);
      _exit(11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(names(dir_).empty()) << signal;
  }
}

}  // namespace
}  // namespace mrnx::fileio
