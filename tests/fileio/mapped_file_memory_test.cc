// MappedFile where no scratch file can be made (TMPDIR naming no folder): the stream is held
// in memory and comes back byte for byte all the same. POSIX only, for TMPDIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/fileio/mapped_file_stream.h"

namespace mrnx::fileio {
namespace {

TEST(MappedFileTest, WithoutATemporaryFolderTheStreamIsHeldInMemory) {
  const char* before = std::getenv("TMPDIR");
  const std::string kept = before == nullptr ? "" : before;
  setenv("TMPDIR", "/nonexistent/mrnx", 1);
  const Bytes bytes = streamBytes();
  MappedFile file;
  int error = 0;
  const MapResult result = file.readStream(reader(bytes, {65536}), bytes.size(), &error);
  if (before == nullptr) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", kept.c_str(), 1);
  }
  ASSERT_EQ(result, MapResult::kOk);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), file.bytes().begin(), file.bytes().end()));
}

}  // namespace
}  // namespace mrnx::fileio
