// Runs the compiler built beside the tests (its path comes from the build as MRNX_MRNXC) in
// a given folder, with its output kept in mrnxc.log there, for the tests that compile definition
// files.
#ifndef MRNX_TESTS_TOOL_COMPILER_RUNNER_H_
#define MRNX_TESTS_TOOL_COMPILER_RUNNER_H_

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace mrnx::testing {

// Runs `mrnxc ARGS` with `dir` as the working folder; returns its exit status, or -1 when it
// could not be run.
inline int runCompiler(const std::filesystem::path& dir,
                       const std::vector<std::string>& args = {}) {
  ChildResult result = runChild(MRNX_MRNXC, args, dir);
  std::ofstream(dir / "mrnxc.log", std::ios::binary) << result.output;
  return result.exitCode;
}

}  // namespace mrnx::testing

#endif  // MRNX_TESTS_TOOL_COMPILER_RUNNER_H_
