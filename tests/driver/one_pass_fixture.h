// OnePassTest: a scratch folder with the include files the definition files name, in which a
// run of mrnxc by the two passes is held against the one-pass route on one thread and on
// several; and StringPieces, a sink that collects a data file the route writes. Used by the
// one-pass route's tests (one_pass*_test.cc).
#ifndef MRNX_TESTS_DRIVER_ONE_PASS_FIXTURE_H_
#define MRNX_TESTS_DRIVER_ONE_PASS_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "driver/one_pass.h"
#include "driver/run.h"
#include "scratch_folder.h"

namespace mrnx::driver {

class StringPieces final : public PieceSink {
 public:
  void put(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

class OnePassTest : public ScratchFolder {
 protected:
  struct Outcome {
    int rc;
    std::string output;
    std::string data;  // the data file, or "none"
  };

  void SetUp() override {
    ScratchFolder::SetUp();
    write("include.txt", "first\nsecond line\n{}\n");
    write("upper.txt", "ALPHA\nBETA_2!\n");
  }

  Outcome compile(const std::vector<std::string>& args, Route route, unsigned threads) {
    std::filesystem::remove(dir_ / "out.dat");
    const int rc = run(args, threads, route);
    const bool made = std::filesystem::exists(dir_ / "out.dat");
    return {rc, output_, made ? read("out.dat") : "none"};
  }

  // The run of `args` by the two passes on one thread, against the one-pass route on one
  // thread and on several.
  void expectSameRuns(const std::vector<std::string>& args, const std::string& what) {
    const Outcome two = compile(args, Route::kTwoPasses, 1);
    for (const unsigned threads : {1u, 3u}) {
      const Outcome one = compile(args, Route::kOnePassFirst, threads);
      ASSERT_EQ(one.rc, two.rc) << what << " threads " << threads << "\n" << read("in.def");
      ASSERT_EQ(one.output, two.output) << what << " threads " << threads << "\n" << read("in.def");
      ASSERT_EQ(one.data, two.data) << what << " threads " << threads << "\n" << read("in.def");
    }
  }
};

}  // namespace mrnx::driver

#endif  // MRNX_TESTS_DRIVER_ONE_PASS_FIXTURE_H_
