// The fault loops: the compiler on the bundled example and on a generated file of many
// compressed subentries (on one processor and on several, so that both the in-line and the
// worker threads' compression meet every failure), and each mrnxtool command, run once
// cleanly and then once per allocation with that allocation failing (only it, or it and every
// later one), and once per file operation with that operation failing. Every run must end
// either as the clean run did (same output, same files) or with the program's message for
// the fault and its exit code, every file as it was before and no other file left. The
// allocation loops are split into shards that CTest runs side by side.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fault_run.h"

namespace mrnx::fault {
namespace {

namespace fs = std::filesystem;

constexpr int kShards = 4;

struct Case {
  const char* name;
  bool tool;  // mrnxtool; else mrnxc
  std::vector<std::string> args;
  const char* input = nullptr;  // a file of the folder fed to standard input through a pipe
  Processors processors = Processors::kInherited;
  int manyEntries = 0;  // entries of the generated many.def, when there is one
};

const Case kCases[] = {
    {"compile", false, {}},
    {"compile_plain", false, {"-n", "-oother.dat"}},
    // Compressed subentries enough for several batches, compressed by the workers or, with
    // one processor, in line; through a pipe, by the two passes.
    {"compile_threads", false, {"-imany.def", "-oother.dat"}, nullptr, Processors::kSeveral, 2000},
    {"compile_one_thread", false, {"-imany.def", "-oother.dat"}, nullptr, Processors::kOne, 2000},
    {"compile_pipe_threads",
     false,
     {"-i/dev/stdin", "-oother.dat"},
     "many.def",
     Processors::kSeveral,
     150},
    {"list", true, {"list", "mrnx.dat"}},
    {"list_json", true, {"list", "--json", "mrnx.dat"}},
    {"show", true, {"show", "mrnx.dat", "1"}},
    {"extract", true, {"extract", "mrnx.dat", "1:1", "-o", "out.bin"}},
    {"extract_decoded", true, {"extract", "mrnx.dat", "4:1", "-o", "out.bin"}},
    {"extract_stdout", true, {"extract", "mrnx.dat", "4:5"}},
    {"verify", true, {"verify", "mrnx.dat"}},
    {"verify_pipe", true, {"verify", "-"}, "mrnx.dat"},
    {"decompile", true, {"decompile", "mrnx.dat", "-o", "src"}},
    {"deps", true, {"deps", "-MF", "out.bin"}},
    {"deps_pipe", true, {"deps", "-i/dev/stdin"}, "mrnxdata.def"},
    {"check", true, {"check", "-dDEMO"}},
    {"check_json", true, {"check", "--json", "-Wuncompressed", "-n"}},
};

enum class Fault { kAllocOnce, kAllocFrom, kCall };

// A definition file of `entries` entries, each with a subentry of every compressed kind.
std::string manyCompressedSubentries(int entries) {
  static const char* const kWords[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"};
  std::string text;
  for (int i = 1; i <= entries; ++i) {
    const std::string word = kWords[i % 6];
    const std::string other = kWords[(i * 5 + 1) % 6];
    const std::string n = std::to_string(i);
    text += "ENTRY\nSUBENTRY STRCMP\nSTRING \"" + word + " " + other + ", number " + n +
            ".\"\nSTRING \"" + other + " " + n + "\"\nENDSUB\n";
    text += "SUBENTRY STRCMPK\nSTRING ROOM_" + n + "#" + std::to_string(i % 7) + "\nENDSUB\n";
    text += "SUBENTRY STRCMPT\nSTRING \"The " + word + " door opens (" + n + ").\"\nENDSUB\n";
    text += "SUBENTRY STRCMPA\nSTRING " + word + other + "\nENDSUB\n";
    text += "SUBENTRY STRCMPX\nSTRING \"" + other + " " + word + " " + n + "\"\nENDSUB\n";
    text += "SUBENTRY RAWDATACOMPX\nDB " + std::to_string(i % 7) + " 0 0 " + std::to_string(i % 3) +
            "\nDW " + n + "\nENDSUB\n";
    text += "SUBENTRY FORMATTEDCOMPX\nFORMAT CHAR INT\nDATA " + std::to_string(i % 100) + " " + n +
            "\nENDSUB\nENDENT\n";
  }
  return text;
}

// What the write shim's failures read as (it fails write and pwrite with ENOSPC, the rest
// with EIO).
const std::string kNoSpace = std::string(std::strerror(ENOSPC)) + "\n";
const std::string kIoError = std::string(std::strerror(EIO)) + "\n";

constexpr const char* kCalls[] = {"write", "fsync",     "rename", "linkat",
                                  "close", "ftruncate", "pwrite", "pread"};

// The folder every run starts from: the bundled example, earlier output files, and for the
// tool the example compiled.
class FaultLoop {
 public:
  explicit FaultLoop(const Case& c) : case_(c) {
    root_ = fs::temp_directory_path() / ("mrnx-fault-" + std::to_string(std::random_device()()));
    folder_ = root_ / "work";
    fs::create_directories(folder_);
    fs::copy(MRNX_EXAMPLES_DIR, folder_, fs::copy_options::recursive);
    writeFile("out.bin", "earlier output");
    writeFile("other.dat", "earlier data file");
    writeFile("mrnx.dat", "earlier data file");
    if (c.manyEntries > 0) writeFile("many.def", manyCompressedSubentries(c.manyEntries));
    if (c.tool) {
      RunResult made = runProgram(MRNX_MRNXC, {}, folder_, {}, root_);
      EXPECT_EQ(made.status, 0) << made.out;
    }
    before_ = snapshot(folder_);
    clean_ = run({"MRNX_ALLOC_REPORT=" + (root_ / "count").string(),
                  "MRNX_CALL_REPORT=" + (root_ / "calls").string()},
                 MRNX_ALLOC_SHIM);
    cleanTree_ = snapshot(folder_);
    EXPECT_EQ(clean_.status, 0) << case_.name << ": " << clean_.out << clean_.err;
    restore(folder_, before_);
    allocations_ = std::atoll(readFile(root_ / "count").c_str());
    calls_ = readFile(root_ / "calls");
    // The shim must see the write path too, or the write loop would prove nothing.
    clean_ = run({"MRNX_CALL_REPORT=" + (root_ / "calls").string()}, MRNX_WRITE_SHIM);
    calls_ = readFile(root_ / "calls");
    restore(folder_, before_);
  }
  ~FaultLoop() { fs::remove_all(root_); }

  long long allocations() const { return allocations_; }
  // How often the clean run made the call `name`.
  long long calls(const std::string& name) const {
    std::size_t at = calls_.find(name + " ");
    return at == std::string::npos ? 0 : std::atoll(calls_.c_str() + at + name.size() + 1);
  }

  // Runs with the fault and checks the outcome; the folder is put back afterwards.
  ::testing::AssertionResult check(Fault fault, const std::string& call, long long n) {
    std::vector<std::string> env;
    const char* shim = MRNX_ALLOC_SHIM;
    if (fault == Fault::kCall) {
      shim = MRNX_WRITE_SHIM;
      env = {"MRNX_FAIL_CALL=" + call, "MRNX_FAIL_AT=" + std::to_string(n)};
    } else {
      env = {"MRNX_FAIL_ALLOC=" + std::to_string(n)};
      if (fault == Fault::kAllocFrom) env.push_back("MRNX_FAIL_ALLOC_FROM=1");
    }
    RunResult r = run(env, shim);
    Tree after = snapshot(folder_);
    restore(folder_, before_);
    std::string where = std::string(case_.name) + " with " +
                        (fault == Fault::kCall ? call : "allocation") + " " + std::to_string(n) +
                        (fault == Fault::kAllocFrom ? " on" : "") + " failing: ";
    if (r.status == clean_.status && r.out == clean_.out && r.err == clean_.err &&
        after == cleanTree_) {
      return ::testing::AssertionSuccess();
    }
    if (after != before_) return ::testing::AssertionFailure() << where << "files changed";
    const bool memory = fault != Fault::kCall;
    if (!case_.tool) {
      const std::string message = memory ? "Out of memory." : "\nCould not write mrnx.dat\n";
      const std::string name = case_.args.empty() ? "mrnx.dat" : "other.dat";
      const std::string expected = memory ? message : "\nCould not write " + name + "\n";
      if (r.status == 3 && r.out.ends_with(expected) && r.err.empty() &&
          clean_.out.starts_with(r.out.substr(0, r.out.size() - expected.size()))) {
        return ::testing::AssertionSuccess();
      }
    } else {
      // A pipe read is kept in a scratch file: failing to write that is failing to read.
      const bool readFailure = case_.input != nullptr && (r.err == "mrnxtool: -: " + kNoSpace ||
                                                          r.err == "mrnxtool: -: " + kIoError);
      const bool message = memory ? r.err == "mrnxtool: out of memory\n"
                                  : r.err.ends_with("could not be written\n") || readFailure;
      if (r.status == 2 && message && clean_.out.starts_with(r.out)) {
        return ::testing::AssertionSuccess();
      }
    }
    return ::testing::AssertionFailure() << where << "status " << r.status << ", stdout '" << r.out
                                         << "', stderr '" << r.err << "'";
  }

 private:
  RunResult run(std::vector<std::string> env, const char* shim) {
    env.push_back(std::string("LD_PRELOAD=") + shim);
    const std::string input = case_.input == nullptr ? "" : readFile(folder_ / case_.input);
    return runProgram(case_.tool ? MRNX_MRNXTOOL : MRNX_MRNXC, case_.args, folder_, env, root_,
                      case_.input == nullptr ? nullptr : &input, case_.processors);
  }
  void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }

  const Case& case_;
  fs::path root_;
  fs::path folder_;
  Tree before_;
  Tree cleanTree_;
  RunResult clean_;
  long long allocations_ = 0;
  std::string calls_;
};

constexpr const char* kOneProcessor = "this machine gives a process one processor only";

struct AllocParam {
  int caseIndex;
  Fault fault;
  int shard;
};

class AllocationLoop : public ::testing::TestWithParam<AllocParam> {};

TEST_P(AllocationLoop, EveryAllocationFailureEndsRight) {
  const AllocParam& p = GetParam();
  if (!processorsAvailable(kCases[p.caseIndex].processors)) GTEST_SKIP() << kOneProcessor;
  FaultLoop loop(kCases[p.caseIndex]);
  ASSERT_GT(loop.allocations(), 0) << "the allocation shim saw nothing";
  for (long long n = 1 + p.shard; n <= loop.allocations(); n += kShards) {
    ASSERT_TRUE(loop.check(p.fault, "", n));
  }
}

std::vector<AllocParam> allocParams() {
  std::vector<AllocParam> params;
  for (int c = 0; c < static_cast<int>(std::size(kCases)); ++c) {
    for (Fault f : {Fault::kAllocOnce, Fault::kAllocFrom}) {
      for (int s = 0; s < kShards; ++s) params.push_back({c, f, s});
    }
  }
  return params;
}

INSTANTIATE_TEST_SUITE_P(Fault, AllocationLoop, ::testing::ValuesIn(allocParams()),
                         [](const ::testing::TestParamInfo<AllocParam>& info) {
                           return std::string(kCases[info.param.caseIndex].name) +
                                  (info.param.fault == Fault::kAllocOnce ? "_once_" : "_from_") +
                                  std::to_string(info.param.shard);
                         });

class FileCallLoop : public ::testing::TestWithParam<int> {};

TEST_P(FileCallLoop, EveryFailedFileCallEndsRight) {
  if (!processorsAvailable(kCases[GetParam()].processors)) GTEST_SKIP() << kOneProcessor;
  FaultLoop loop(kCases[GetParam()]);
  for (const char* call : kCalls) {
    for (long long n = 1; n <= loop.calls(call); ++n) {
      ASSERT_TRUE(loop.check(Fault::kCall, call, n));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fault, FileCallLoop, ::testing::Range(0, int(std::size(kCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kCases[info.param].name);
                         });

}  // namespace
}  // namespace mrnx::fault
