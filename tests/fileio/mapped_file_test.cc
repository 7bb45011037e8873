// Tests of MappedFile: a stream comes back byte for byte whatever its chunks and runs of
// zeros (kept as holes, at the end too), refused one byte past the limit, and a failed read
// reported with its reason; a regular file is mapped as it is.
#include "fileio/mapped_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/fileio/mapped_file_stream.h"

namespace mrnx::fileio {
namespace {

namespace fs = std::filesystem;

TEST(MappedFileTest, StreamComesBackByteForByte) {
  const Bytes bytes = streamBytes();
  for (const std::vector<std::size_t>& pieces :
       std::vector<std::vector<std::size_t>>{{65536}, {1, 4095, 65536, 7}, {100000}}) {
    MappedFile file;
    int error = 0;
    ASSERT_EQ(file.readStream(reader(bytes, pieces), bytes.size(), &error), MapResult::kOk);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.bytes().begin(), file.bytes().end()))
        << pieces.size();
  }
  MappedFile file;
  int error = 0;
  EXPECT_EQ(file.readStream(reader(bytes, {65536}), bytes.size() - 1, &error),
            MapResult::kTooLarge);
  EXPECT_EQ(file.readStream(reader(bytes, {65536}, 70000), bytes.size(), &error),
            MapResult::kCannotRead);
  EXPECT_EQ(error, EIO);
  const Bytes none;
  ASSERT_EQ(file.readStream(reader(none, {1}), 0, &error), MapResult::kOk);
  EXPECT_TRUE(file.bytes().empty());
}

TEST(MappedFileTest, RegularFileIsMappedAsItIs) {
  const fs::path path =
      fs::temp_directory_path() / ("mrnx-mapped-" + std::to_string(std::random_device()()));
  const Bytes bytes = streamBytes();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  int error = 0;
  {
    MappedFile file;
    EXPECT_EQ(file.open(path.string(), bytes.size() - 1, &error), MapResult::kTooLarge);
    ASSERT_EQ(file.open(path.string(), bytes.size(), &error), MapResult::kOk);
    // The mapping moves with the object and is released with it, before the file goes.
    const MappedFile moved = std::move(file);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), moved.bytes().begin(), moved.bytes().end()));
  }
  fs::remove(path);
  MappedFile missing;
  EXPECT_EQ(missing.open(path.string(), bytes.size(), &error), MapResult::kCannotRead);
  EXPECT_EQ(error, ENOENT);
}

}  // namespace
}  // namespace mrnx::fileio
