// MappedFile::open where files are not mapped: every file is read through the C stream
// library (by openFile, which takes any name the system does), never past one byte over the
// limit, into a block that doubles through realloc.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "fileio/input_file.h"
#include "fileio/mapped_file.h"

namespace mrnx::fileio {

void MappedFile::unmap() {}

MapResult MappedFile::open(const std::string& path, std::uint64_t limit, int* error) {
  release();
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    *error = EISDIR;
    return MapResult::kCannotRead;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > limit) return MapResult::kTooLarge;
  FileHandle file = openFile(path, "rb");
  if (file == nullptr) {
    *error = errno;
    return MapResult::kCannotRead;
  }
  std::unique_ptr<std::uint8_t, FreeBlock> block;
  std::size_t capacity = 0;
  std::size_t length = 0;
  for (;;) {
    if (length == capacity) {
      if (length > limit) return MapResult::kTooLarge;
      const std::uint64_t grown = std::max<std::uint64_t>(1 << 16, 2 * std::uint64_t(length));
      capacity = static_cast<std::size_t>(std::min<std::uint64_t>(grown, limit + 1));
      void* moved = std::realloc(block.get(), capacity);
      if (moved == nullptr) throw std::bad_alloc();
      static_cast<void>(block.release());
      block.reset(static_cast<std::uint8_t*>(moved));
    }
    const std::size_t got = std::fread(block.get() + length, 1, capacity - length, file.get());
    length += got;
    if (got == 0) break;
  }
  if (std::ferror(file.get())) {
    *error = errno;
    return MapResult::kCannotRead;
  }
  block_ = std::move(block);
  bytes_ = std::span<const std::uint8_t>(block_.get(), length);
  return MapResult::kOk;
}

}  // namespace mrnx::fileio
