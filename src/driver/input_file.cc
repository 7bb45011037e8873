// Whole-file reading with the C stream library; the handle closes itself.
#include "driver/input_file.h"

#include <cstdio>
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
  char chunk[1 << 16];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes->append(chunk, n);
  return std::ferror(file.get()) == 0;
}

}  // namespace mrnx::driver
