// The output target ended by a signal (POSIX only): a child process opens a target with a
// named temporary file and is ended by the signal; the handler removes the file and the
// child still ends by that signal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "fileio/output_target.h"
#include "tests/fileio/output_target_fixture.h"

namespace mrnx::fileio {
namespace {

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
