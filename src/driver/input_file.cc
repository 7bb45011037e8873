// Whole-file reading with the C stream library; the handle closes itself.
#include "driver/input_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace mrnx::driver {
namespace {

struct CloseFile {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool readWholeFile(const std::string& path, std::string* bytes) {
  std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
  if (file == nullptr) return false;
  bytes->clear();
  // Read straight into the string, growing it geometrically; a regular file's size is known
  // up front, so it is usually read in one call.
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
  return std::ferror(file.get()) == 0;
}

}  // namespace mrnx::driver
