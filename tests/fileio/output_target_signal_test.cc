// The output target's POSIX-only cases: ended by a signal (a child process opens a target
// with a named temporary file and is ended by the signal; the handler removes the file and
// the child still ends by that signal), and a replaced file keeping its mode and owner.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "fileio/output_target.h"
#include "tests/fileio/output_target_fixture.h"

namespace mrnx::fileio {
namespace {

namespace fs = std::filesystem;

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

TEST_F(OutputTargetTest, ReplacedFileKeepsModeAndOwner) {
  write("old.dat", "earlier");
  const fs::path old = dir_ / "old.dat";
  fs::permissions(old, fs::perms(0640), fs::perm_options::replace);
  // Only root can give a file away; anyone else keeps their own files.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(old.c_str(), 65534, 65534), 0);
  }
  struct stat before {};
  ASSERT_EQ(stat(old.c_str(), &before), 0);
  for (bool named : {false, true}) {
    platform::useNamedTemporariesOnly(named);
    OutputTarget target;
    ASSERT_TRUE(target.open(old.string()));
    ASSERT_TRUE(target.commit(named ? "second" : "first"));
    struct stat after {};
    ASSERT_EQ(stat(old.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u) << named;
    EXPECT_EQ(after.st_uid, before.st_uid) << named;
    EXPECT_EQ(after.st_gid, before.st_gid) << named;
  }
  platform::useNamedTemporariesOnly(false);
  EXPECT_EQ(read("old.dat"), "second");
}

}  // namespace
}  // namespace mrnx::fileio
