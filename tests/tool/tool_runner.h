// Helpers for the tool tests: run mrnxtool's command table with string streams, and a
// temporary folder per test for the files a command reads or writes.
#ifndef MRNX_TESTS_TOOL_TOOL_RUNNER_H_
#define MRNX_TESTS_TOOL_TOOL_RUNNER_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tool/command_table.h"

namespace mrnx::testing {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline ToolRun runMrnxTool(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  ToolRun run;
  run.status = tool::runTool(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// A fresh folder below the system's temporary folder, removed with the fixture.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("mrnxtool-test-") + std::to_string(seed()) + std::string("-") +
            std::to_string(seed()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream f(path(name), std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return path(name);
  }
  std::string writeText(const std::string& name, const std::string& text) const {
    return writeFile(name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  static std::vector<std::uint8_t> readFile(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)),
                                     std::istreambuf_iterator<char>());
  }

  std::filesystem::path dir_;
};

}  // namespace mrnx::testing

#endif  // MRNX_TESTS_TOOL_TOOL_RUNNER_H_
