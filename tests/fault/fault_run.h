// What the fault loops need around one run of a program: running it in a folder with extra
// environment variables and collecting its exit status and both output streams, and a
// snapshot of every file and folder below a folder, to compare what is on disk afterwards.
#ifndef MRNX_TESTS_FAULT_FAULT_RUN_H_
#define MRNX_TESTS_FAULT_FAULT_RUN_H_

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mrnx::fault {

struct RunResult {
  int status = -1;  // the exit status, or 128 + the signal that ended the process
  std::string out;
  std::string err;
};

// The processors a run may use: the test's own, one of them, or at least two (the test's, or
// every processor online when the test has one), so that a program that counts its usable
// processors takes the path for one thread or for several whatever machine runs the test.
enum class Processors { kInherited, kOne, kSeveral };

// Whether a run can be given `processors`: a machine with one processor has not several.
bool processorsAvailable(Processors processors);

// Runs `program` with `args` in `folder`, with `env` ("NAME=value") added to the environment;
// the output streams go through files in `scratch`. Standard input is a pipe holding `input`
// (at most what a pipe buffers) when it is given, else the test's own.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& folder, const std::vector<std::string>& env,
                     const std::filesystem::path& scratch, const std::string* input = nullptr,
                     Processors processors = Processors::kInherited);

// Every entry below `folder`: a relative path and the file's bytes ("/" for a folder).
using Tree = std::map<std::string, std::string>;
Tree snapshot(const std::filesystem::path& folder);

// Puts `folder` back to `tree` (files rewritten, anything else removed).
void restore(const std::filesystem::path& folder, const Tree& tree);

std::string readFile(const std::filesystem::path& path);

}  // namespace mrnx::fault

#endif  // MRNX_TESTS_FAULT_FAULT_RUN_H_
