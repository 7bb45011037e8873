// End-to-end cases kept as data: each folder below cases/ holds a definition file (and any
// include files), an optional `args` file with one argument per line, and the expected
// standard output, exit code and data file bytes. A case runs in a scratch copy of its folder.
// With MRNX_REGENERATE_CASES=1 in the environment the expected files are rewritten from what
// the compiler does now; review the difference before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run.h"
#include "tests/support/child_process.h"

namespace mrnx::driver {
namespace {

namespace fs = std::filesystem;

const fs::path kCasesDir = fs::path(MRNX_TEST_DATA_DIR) / "cases";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string toHex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
    hex += (i % 16 == 15 || i + 1 == bytes.size()) ? '\n' : ' ';
  }
  return hex;
}

std::string fromHex(const std::string& hex) {
  std::string bytes;
  std::istringstream in(hex);
  std::string pair;
  while (in >> pair) bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
  return bytes;
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(kCasesDir)) {
    if (item.is_directory()) names.push_back(item.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A scratch copy of the case's folder without the expected files, and the case's arguments.
class CaseTest : public ::testing::TestWithParam<std::string> {
 protected:
  fs::path prepare() {
    const fs::path source = kCasesDir / GetParam();
    fs::path scratch = fs::temp_directory_path() /
                       ("mrnx-case-" + GetParam() + "-" + std::to_string(std::random_device()()));
    fs::remove_all(scratch);
    fs::copy(source, scratch, fs::copy_options::recursive);
    for (const char* expected : {"expected.stdout", "expected.rc", "expected.hex"}) {
      fs::remove(scratch / expected);
    }
    return scratch;
  }
  std::vector<std::string> arguments() {
    std::vector<std::string> args;
    std::istringstream argLines(readFile(kCasesDir / GetParam() / "args"));
    for (std::string arg; std::getline(argLines, arg);) args.push_back(arg);
    return args;
  }
};

TEST_P(CaseTest, MatchesExpectedOutput) {
  const fs::path source = kCasesDir / GetParam();
  const fs::path scratch = prepare();
  std::vector<std::string> args{"mrnxc"};
  for (const std::string& arg : arguments()) args.push_back(arg);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());

  const fs::path home = fs::current_path();
  fs::current_path(scratch);
  std::ostringstream out;
  int rc = runCompiler(static_cast<int>(argv.size()), argv.data(), out);
  fs::current_path(home);

  const fs::path dataFile = scratch / "mrnx.dat";
  const bool wrote = fs::exists(dataFile);
  const std::string data = wrote ? readFile(dataFile) : "";
  if (std::getenv("MRNX_REGENERATE_CASES") != nullptr) {
    writeFile(source / "expected.stdout", out.str());
    writeFile(source / "expected.rc", std::to_string(rc) + "\n");
    if (wrote)
      writeFile(source / "expected.hex", toHex(data));
    else
      fs::remove(source / "expected.hex");
  } else {
    EXPECT_EQ(out.str(), readFile(source / "expected.stdout"));
    EXPECT_EQ(rc, std::stoi(readFile(source / "expected.rc")));
    if (fs::exists(source / "expected.hex")) {
      ASSERT_TRUE(wrote) << "no data file was written";
      EXPECT_EQ(toHex(data), toHex(fromHex(readFile(source / "expected.hex"))));
    } else {
      EXPECT_FALSE(wrote) << "a data file was left behind";
    }
  }
  fs::remove_all(scratch);
}

// The mrnxc program itself, run as a separate process, prints the same bytes on its
// standard output (progress lines with their "\r", line ends as "\n" on every system) and
// ends with the same exit code and data file.
TEST_P(CaseTest, ProgramGivesTheSameBytes) {
  const fs::path source = kCasesDir / GetParam();
  const fs::path scratch = prepare();
  mrnx::testing::ChildResult result =
      mrnx::testing::runChild(MRNXC_PATH, arguments(), scratch, 0, "mrnxc");
  EXPECT_EQ(result.output, readFile(source / "expected.stdout"));
  EXPECT_EQ(result.exitCode, std::stoi(readFile(source / "expected.rc")));
  const fs::path dataFile = scratch / "mrnx.dat";
  if (fs::exists(source / "expected.hex")) {
    EXPECT_EQ(toHex(readFile(dataFile)), toHex(fromHex(readFile(source / "expected.hex"))));
  } else {
    EXPECT_FALSE(fs::exists(dataFile)) << "a data file was left behind";
  }
  fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseTest, ::testing::ValuesIn(caseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
}  // namespace mrnx::driver
