// OutputTargetTest: the fixture of the output target's tests, a fresh folder per test with
// helpers to write, read and list the files in it.
#ifndef MRNX_TESTS_FILEIO_OUTPUT_TARGET_FIXTURE_H_
#define MRNX_TESTS_FILEIO_OUTPUT_TARGET_FIXTURE_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace mrnx::fileio {

// Gives each test a randomly named folder under the system's temporary one, made before the body
// runs and removed with its contents afterwards. Helpers take names relative to that folder, so a
// test can compare its whole listing.
class OutputTargetTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("mrnx-output-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // A folder left without owner write permission would refuse to give up its entries, so the
    // rights come back before removal.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::string read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(dir_)) {
      names.push_back(item.path().filename().string());
    }
    // Directory iteration has no set order; sorted, ".mrnx-…" comes before "old.dat", so
    // files()[0] is the temporary.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path dir_;
};

}  // namespace mrnx::fileio

#endif  // MRNX_TESTS_FILEIO_OUTPUT_TARGET_FIXTURE_H_
