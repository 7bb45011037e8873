// A test folder that is also the working folder, as include files are opened from there,
// and a helper that checks a definition file the way `mrnxtool check` does, giving each
// diagnostic as "file:line:column: severity name".
#ifndef MRNX_TESTS_CHECK_CHECK_FIXTURE_H_
#define MRNX_TESTS_CHECK_CHECK_FIXTURE_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "check/checker.h"
#include "deffile/text_mode.h"

namespace mrnx::testing {

class CheckFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() /
           ("mrnx-check-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  // Checks `text` as mrnxdata.def with the given symbols, compression and switches.
  static check::CheckOutcome runCheck(const std::string& text,
                                      const std::vector<std::string>& symbols = {},
                                      bool compression = true,
                                      const std::vector<std::string>& switches = {}) {
    deffile::SymbolList list;
    for (const std::string& s : symbols) list.append().text = s;
    check::CheckSettings settings;
    settings.definitionName = "mrnxdata.def";
    settings.compression = compression;
    settings.symbols = &list;
    std::string error;
    for (const std::string& s : switches) EXPECT_TRUE(settings.warnings.take(s, &error)) << error;
    std::string prepared = text;
    deffile::applyTextMode(&prepared);
    return check::checkDefinition(prepared, settings);
  }

  static std::vector<std::string> located(const check::CheckOutcome& outcome) {
    std::vector<std::string> lines;
    for (const check::Diagnostic& d : outcome.diagnostics) {
      lines.push_back(d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) +
                      ": " + check::severityName(d.severity) + " " + d.name);
    }
    return lines;
  }

  std::filesystem::path dir_;
  std::filesystem::path previous_;
};

}  // namespace mrnx::testing

#endif  // MRNX_TESTS_CHECK_CHECK_FIXTURE_H_
