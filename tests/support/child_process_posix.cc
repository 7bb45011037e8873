// runChild on POSIX systems: fork, a pipe for the output, an address-space limit set in the
// child before it runs the program.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"

namespace mrnx::testing {

// Sends the child's output and errors into one pipe and reads it to the end before waiting for the
// child; waiting first would hang both once the output filled the pipe. A failed pipe or fork, or
// death by a signal, leaves exitCode at -1.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& dir, std::size_t memoryLimit, const char* name) {
  std::vector<std::string> words{name != nullptr ? std::string(name) : program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of `words`, which must stay unchanged until execv.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  ChildResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    if (memoryLimit != 0) {
      rlimit limit{memoryLimit, memoryLimit};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (chdir(dir.c_str()) == 0) execv(program.c_str(), argv.data());
    _exit(127);
  }
  // While the parent held its own write end open, the read loop would never see end of file.
  close(fds[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
  close(fds[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  return result;
}

std::string memoryLimitMissing() { return ""; }

}  // namespace mrnx::testing
