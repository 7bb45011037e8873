// Runs a program built beside the tests as a child process, for the tests of whole programs:
// in a given working folder, with its standard output and error collected, and optionally
// under a memory limit. One implementation per platform (child_process_posix.cc,
// child_process_windows.cc), chosen by CMake.
#ifndef MRNX_TESTS_SUPPORT_CHILD_PROCESS_H_
#define MRNX_TESTS_SUPPORT_CHILD_PROCESS_H_

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace mrnx::testing {

struct ChildResult {
  int exitCode = -1;   // the program's exit code; -1 when it could not be run or was killed
  std::string output;  // standard output, then standard error interleaved as written
};

// Runs `program` with `args` in `dir`; the child's first argument, its own name, is `name`
// when given, else `program`. A nonzero `memoryLimit` caps the child's memory in bytes.
ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& dir, std::size_t memoryLimit = 0,
                     const char* name = nullptr);

// Whether runChild's memory limit is enforced on this system; the empty text when it is,
// else the reason it is not.
std::string memoryLimitMissing();

}  // namespace mrnx::testing

#endif  // MRNX_TESTS_SUPPORT_CHILD_PROCESS_H_
