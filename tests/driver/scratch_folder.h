// ScratchFolder: a test fixture that gives each test a fresh temporary folder, with helpers to
// write and read files there and to run the compiler in it as its current folder.
#ifndef MRNX_TESTS_DRIVER_SCRATCH_FOLDER_H_
#define MRNX_TESTS_DRIVER_SCRATCH_FOLDER_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run.h"

namespace mrnx::driver {

class ScratchFolder : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("mrnx-test-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // The names in the folder, sorted.
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir_)) {
      names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Runs mrnxc in the folder with `args` (the program name is added); its messages go to
  // output_. `threads` 0 lets the compiler choose its threads (one with `route` given).
  int run(std::vector<std::string> args, unsigned threads = 0, Route route = Route::kOnePassFirst) {
    args.insert(args.begin(), "mrnxc");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::ostringstream out;
    const int argc = static_cast<int>(argv.size());
    int rc = threads == 0 && route == Route::kOnePassFirst
                 ? runCompiler(argc, argv.data(), out)
                 : runCompiler(argc, argv.data(), out, threads == 0 ? 1 : threads, route);
    std::filesystem::current_path(home);
    output_ = out.str();
    return rc;
  }

  std::filesystem::path dir_;
  std::string output_;
};

}  // namespace mrnx::driver

#endif  // MRNX_TESTS_DRIVER_SCRATCH_FOLDER_H_
