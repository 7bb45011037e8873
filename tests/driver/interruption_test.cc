// Runs of the mrnxc program ended from outside: by each terminating signal at several
// moments (waiting for its definition file, waiting for an include file in pass two, in the
// middle of one), and by a file-size limit. Nothing but the earlier files may remain, and a
// size limit is a failed write with its message, not an ended process. And an include file
// that is a pipe, read as a stream.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "scratch_folder.h"

namespace mrnx::driver {
namespace {

namespace fs = std::filesystem;

class InterruptionTest : public ScratchFolder {
 protected:
  // Starts mrnxc in the folder with `args`, its standard output into out.log beside it;
  // `fileSizeLimit` (bytes) is applied when not zero.
  pid_t start(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
    const std::string log = dir_.string() + ".log";
    pid_t child = fork();
    if (child == 0) {
      int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || dup2(out, 1) < 0 || chdir(dir_.c_str()) != 0) _exit(126);
      // A test runner started in the background may ignore these; mrnxc must see them.
      for (int s : {SIGINT, SIGTERM, SIGHUP}) signal(s, SIG_DFL);
      if (fileSizeLimit != 0) {
        struct rlimit limit = {fileSizeLimit, fileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
      }
      std::vector<char*> argv = {const_cast<char*>(MRNXC_PATH)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(MRNXC_PATH, argv.data());
      _exit(127);
    }
    return child;
  }
  int wait(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(dir_.string() + ".log");
    output_ = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(dir_.string() + ".log");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

TEST_F(InterruptionTest, SignalsAtEveryMomentLeaveOnlyTheEarlierFiles) {
  const struct {
    const char* moment;
    const char* fifo;     // the name mrnxc waits on
    const char* written;  // what the test writes into it before the signal
  } moments[] = {
      {"waiting for the definition file", "in.def", nullptr},
      {"in the middle of the definition file", "in.def", "ENTRY\nSUBENTRY STRING\n"},
      {"waiting for an include file", "lines.txt", nullptr},
      {"in the middle of an include file", "lines.txt", "one\ntwo\n"},
  };
  for (const auto& m : moments) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
      for (const auto& item : fs::directory_iterator(dir_)) fs::remove_all(item.path());
      write("out.dat", "earlier");
      if (std::string(m.fifo) != "in.def") {
        write("in.def", "ENTRY\nSUBENTRY STRCMPX\nSTRFILE lines.txt\nENDSUB\n");
      }
      ASSERT_EQ(mkfifo((dir_ / m.fifo).c_str(), 0644), 0);
      const std::vector<std::string> before = files();
      pid_t child = start({"-iin.def", "-oout.dat"});
      // The open returns once mrnxc has opened the other end: it is waiting for the bytes.
      int fifo = open((dir_ / m.fifo).c_str(), O_WRONLY);
      ASSERT_GE(fifo, 0);
      if (m.written != nullptr) {
        ASSERT_EQ(::write(fifo, m.written, std::strlen(m.written)),
                  static_cast<ssize_t>(std::strlen(m.written)));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      kill(child, signal);
      EXPECT_EQ(wait(child), 128 + signal) << m.moment << ", signal " << signal;
      close(fifo);
      EXPECT_EQ(files(), before) << m.moment << ", signal " << signal;
      EXPECT_EQ(read("out.dat"), "earlier") << m.moment << ", signal " << signal;
    }
  }
}

TEST_F(InterruptionTest, FileSizeLimitIsAFailedWrite) {
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += "line " + std::to_string(i) + " of the include file\n";
  write("lines.txt", lines);
  write("in.def", "ENTRY\nSUBENTRY STRING\nSTRFILE lines.txt\nENDSUB\n");
  write("out.dat", "earlier");
  EXPECT_EQ(wait(start({"-iin.def", "-oout.dat"}, 8192)), 3);
  EXPECT_TRUE(output_.ends_with("\nCould not write out.dat\n")) << output_;
  EXPECT_EQ(read("out.dat"), "earlier");
  EXPECT_EQ(files(), (std::vector<std::string>{"in.def", "lines.txt", "out.dat"}));
}

// An include file that is a pipe gives the same strings as the regular file.
TEST_F(InterruptionTest, IncludeFromAPipeIsReadAsAStream) {
  std::string lines;
  for (int i = 0; i < 5000; ++i) lines += "line\r\n" + std::string(i % 300, 'x') + "\n";
  write("lines.txt", lines);
  write("in.def", "ENTRY\nSUBENTRY STRCMPX\nSTRFILE lines.txt\nENDSUB\n");
  ASSERT_EQ(run({"-iin.def", "-ofile.dat"}), 0);
  fs::remove(dir_ / "lines.txt");
  ASSERT_EQ(mkfifo((dir_ / "lines.txt").c_str(), 0644), 0);
  std::thread writer([&] { std::ofstream(dir_ / "lines.txt", std::ios::binary) << lines; });
  EXPECT_EQ(run({"-iin.def", "-opipe.dat"}), 0) << output_;
  writer.join();
  EXPECT_EQ(read("pipe.dat"), read("file.dat"));
}

}  // namespace
}  // namespace mrnx::driver
