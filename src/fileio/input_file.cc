// Whole-file reading with the C stream library, into any contiguous byte container.
#include "fileio/input_file.h"

#include <cerrno>
#include <filesystem>
#include <new>

#include "fileio/open_stream.h"

namespace mrnx::fileio {
namespace {

// Reads straight into the container, growing it geometrically; a regular file's size is
// known up front, so it is usually read in one call.
template <typename Bytes>
bool readInto(const std::string& path, Bytes* bytes, int* error) {
  FileHandle file = openFile(path, "rb");
  if (file == nullptr) {
    if (error != nullptr) *error = errno;
    return false;
  }
  bytes->clear();
  std::error_code ec;
  std::uintmax_t expected = std::filesystem::file_size(path, ec);
  std::size_t capacity = (ec || expected == 0) ? std::size_t(1) << 16 : expected + 1;
  std::size_t length = 0;
  for (;;) {
    bytes->resize(capacity);
    length += std::fread(bytes->data() + length, 1, capacity - length, file.get());
    if (length < capacity) break;
    capacity *= 2;
  }
  bytes->resize(length);
  if (std::ferror(file.get()) == 0) return true;
  if (errno == ENOMEM) throw std::bad_alloc();
  if (error != nullptr) *error = errno;
  return false;
}

}  // namespace

FileHandle openFile(const std::string& path, const char* mode) {
  errno = 0;
  FileHandle file(platform::openStream(path, mode));
  if (file == nullptr && errno == ENOMEM) throw std::bad_alloc();
  return file;
}

bool isRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool readWholeFile(const std::string& path, std::string* bytes, int* error) {
  return readInto(path, bytes, error);
}

bool readWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes, int* error) {
  return readInto(path, bytes, error);
}

}  // namespace mrnx::fileio
