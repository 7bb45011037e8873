// Tests of the whole-file reader: every byte of files of every size, and a folder or a
// missing name failing with the system's reason.
#include "fileio/input_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/test_system.h"

namespace mrnx::fileio {
namespace {

namespace fs = std::filesystem;

class InputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mrnx-fileio-" + std::to_string(std::random_device()()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(InputFileTest, ReadsEveryByteOfFilesOfEverySize) {
  std::mt19937 random(7);
  for (std::size_t size : {0u, 1u, 4095u, 65536u, 65537u, 300000u}) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    const fs::path path = dir_ / "f.bin";
    std::ofstream(path, std::ios::binary) << bytes;
    std::string text;
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(readWholeFile(path.string(), &text)) << size;
    ASSERT_TRUE(readWholeFile(path.string(), &data)) << size;
    EXPECT_EQ(text, bytes) << size;
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes) << size;
  }
}

TEST_F(InputFileTest, FolderAndMissingNameFailWithTheirReason) {
  std::string text;
  int error = 0;
  EXPECT_FALSE(readWholeFile(dir_.string(), &text, &error));
  // The Windows runtime refuses to open a folder at all.
  EXPECT_EQ(error, test_system::kOnWindows ? EACCES : EISDIR);
  EXPECT_FALSE(readWholeFile((dir_ / "missing").string(), &text, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(isRegularFile(dir_.string()));
  EXPECT_FALSE(isRegularFile(test_system::kNullDevice));
}

}  // namespace
}  // namespace mrnx::fileio
