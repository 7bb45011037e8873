// Tests of the output target on its own: nothing appears on disk before commit, a target
// dropped uncommitted leaves nothing, names of every valid length work, and a file with
// several hard links or in a folder that takes no new file is rewritten in place.
#include "fileio/output_target.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace mrnx::fileio {
namespace {

namespace fs = std::filesystem;

class OutputTargetTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mrnx-output-" + std::to_string(std::random_device()()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(dir_)) {
      names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(OutputTargetTest, NothingAppearsBeforeCommitAndNothingStaysWithout) {
  write("old.dat", "earlier");
  {
    OutputTarget fresh;
    OutputTarget replacing;
    ASSERT_TRUE(fresh.open(path("new.dat")));
    ASSERT_TRUE(replacing.open(path("old.dat")));
    EXPECT_EQ(files(), std::vector<std::string>{"old.dat"});
  }
  EXPECT_EQ(files(), std::vector<std::string>{"old.dat"});
  EXPECT_EQ(read("old.dat"), "earlier");
  OutputTarget target;
  ASSERT_TRUE(target.open(path("old.dat")));
  ASSERT_TRUE(target.commit("new bytes"));
  EXPECT_EQ(read("old.dat"), "new bytes");
  EXPECT_FALSE(target.commit("again"));
}

TEST_F(OutputTargetTest, NamesOfEveryValidLengthWork) {
  const long longest = pathconf(dir_.c_str(), _PC_NAME_MAX);
  if (longest < 255) GTEST_SKIP() << "names here are at most " << longest << " bytes";
  for (bool named : {false, true}) {
    platform::useNamedTemporariesOnly(named);
    for (std::size_t length : {1u, 200u, 237u, 238u, 254u, 255u}) {
      const std::string name(length, 'n');
      for (const char* bytes : {"first", "second"}) {
        OutputTarget target;
        ASSERT_TRUE(target.open(path(name))) << length;
        ASSERT_TRUE(target.commit(bytes)) << length;
        EXPECT_EQ(read(name), bytes) << length;
      }
      EXPECT_EQ(files(), std::vector<std::string>{name});
      fs::remove(dir_ / name);
    }
  }
  platform::useNamedTemporariesOnly(false);
  OutputTarget target;
  EXPECT_FALSE(target.open(path(std::string(256, 'n'))));
}

TEST_F(OutputTargetTest, HardLinkedFileIsRewrittenInPlace) {
  write("a.dat", "old bytes, longer than the new");
  fs::create_hard_link(dir_ / "a.dat", dir_ / "b.dat");
  fs::permissions(dir_ / "a.dat", fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::replace);
  OutputTarget target;
  ASSERT_TRUE(target.open(path("b.dat")));
  ASSERT_TRUE(target.commit("new"));
  EXPECT_EQ(read("a.dat"), "new");
  EXPECT_EQ(read("b.dat"), "new");
  EXPECT_EQ(fs::hard_link_count(dir_ / "a.dat"), 2u);
  EXPECT_EQ(fs::status(dir_ / "a.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(OutputTargetTest, NamedTemporaryIsCommittedOrRemoved) {
  platform::useNamedTemporariesOnly(true);
  write("old.dat", "earlier");
  {
    OutputTarget target;
    ASSERT_TRUE(target.open(path("old.dat")));
    ASSERT_EQ(files().size(), 2u);
    const std::string temporary = files()[0];
    EXPECT_EQ(temporary.size(), std::string(".mrnx-123456789abc.tmp").size()) << temporary;
  }
  EXPECT_EQ(files(), std::vector<std::string>{"old.dat"});
  OutputTarget target;
  ASSERT_TRUE(target.open(path("old.dat")));
  ASSERT_TRUE(target.commit("new"));
  EXPECT_EQ(files(), std::vector<std::string>{"old.dat"});
  EXPECT_EQ(read("old.dat"), "new");
  platform::useNamedTemporariesOnly(false);
}

// A child process opens a target with a named temporary file and is ended by the signal; the
// handler removes the file and the child still ends by that signal.
TEST_F(OutputTargetTest, InterruptingSignalsRemoveTheNamedTemporary) {
  write("old.dat", "earlier");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::useNamedTemporariesOnly(true);
      OutputTarget target;
      if (!target.open(path("old.dat")) || files().size() != 2) _exit(10);
      raise(signal);
      _exit(11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(files(), std::vector<std::string>{"old.dat"}) << signal;
    EXPECT_EQ(read("old.dat"), "earlier");
  }
}

}  // namespace
}  // namespace mrnx::fileio
