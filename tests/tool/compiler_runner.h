// Runs the compiler built beside the tests (its path comes from the build as MRNX_MRNXC) in
// a given folder, with its output thrown away, for the tests that compile definition files.
#ifndef MRNX_TESTS_TOOL_COMPILER_RUNNER_H_
#define MRNX_TESTS_TOOL_COMPILER_RUNNER_H_

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace mrnx::testing {

// Runs `mrnxc ARGS` with `dir` as the working folder; returns its exit status, or -1 when it
// could not be run.
inline int runCompiler(const std::filesystem::path& dir,
                       const std::vector<std::string>& args = {}) {
  std::string command = std::string("cd '") + dir.string() + "' && '" MRNX_MRNXC "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " > mrnxc.log 2>&1";
  int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace mrnx::testing

#endif  // MRNX_TESTS_TOOL_COMPILER_RUNNER_H_
