// Mapping with mmap on POSIX systems, and streamed reading with read(2) for the rest.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#include "fileio/mapped_file.h"

namespace mrnx::fileio {
namespace {

// Closes a descriptor on every return.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

constexpr std::size_t kChunk = 1 << 16;

}  // namespace

void MappedFile::unmap() { munmap(mapping_, mappedSize_); }

MapResult MappedFile::open(const std::string& path, std::uint64_t limit, int* error) {
  release();
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat st {};
  if (file.fd < 0 || fstat(file.fd, &st) != 0) {
    if (errno == ENOMEM) throw std::bad_alloc();
    *error = errno;
    return MapResult::kCannotRead;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = EISDIR;
    return MapResult::kCannotRead;
  }
  if (S_ISREG(st.st_mode)) {
    if (static_cast<std::uint64_t>(st.st_size) > limit) return MapResult::kTooLarge;
    if (st.st_size == 0) return MapResult::kOk;
    mappedSize_ = static_cast<std::size_t>(st.st_size);
    void* mapped = mmap(nullptr, mappedSize_, PROT_READ, MAP_PRIVATE, file.fd, 0);
    if (mapped != MAP_FAILED) {
      mapping_ = mapped;
      bytes_ = std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(mapped), mappedSize_);
      return MapResult::kOk;
    }
    mappedSize_ = 0;
    if (errno == ENOMEM) throw std::bad_alloc();
    // A file system without mappings: read it like a stream.
  }
  // A stream: read in chunks into a block that doubles through realloc (which moves large
  // blocks by remapping them, without a second copy), never past one byte over the limit.
  std::unique_ptr<std::uint8_t, FreeBlock> block;
  std::size_t capacity = 0;
  std::size_t length = 0;
  for (;;) {
    if (length == capacity) {
      if (length > limit) return MapResult::kTooLarge;
      const std::uint64_t grown = std::max<std::uint64_t>(kChunk, 2 * std::uint64_t(length));
      capacity = static_cast<std::size_t>(std::min<std::uint64_t>(grown, limit + 1));
      void* moved = std::realloc(block.get(), capacity);
      if (moved == nullptr) throw std::bad_alloc();
      static_cast<void>(block.release());
      block.reset(static_cast<std::uint8_t*>(moved));
    }
    ssize_t got = read(file.fd, block.get() + length, capacity - length);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (errno == ENOMEM) throw std::bad_alloc();
      *error = errno;
      return MapResult::kCannotRead;
    }
    if (got == 0) break;
    length += static_cast<std::size_t>(got);
  }
  if (length == 0) return MapResult::kOk;
  if (void* fitted = std::realloc(block.get(), length)) {
    static_cast<void>(block.release());
    block.reset(static_cast<std::uint8_t*>(fitted));
  }
  block_ = std::move(block);
  bytes_ = std::span<const std::uint8_t>(block_.get(), length);
  return MapResult::kOk;
}

}  // namespace mrnx::fileio
