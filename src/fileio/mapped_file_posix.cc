// MappedFile's platform calls on POSIX systems: fstat to tell a regular file, mmap, and a
// scratch file made with O_TMPFILE (or made and unlinked at once where the file system has
// no unnamed files) in the temporary folder, extended by seeking so that skipped zeros are a
// hole.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <new>

#include "fileio/input_file.h"
#include "fileio/mapping_platform.h"

namespace mrnx::fileio::platform {
namespace {

// In the folder TMPDIR names (or /tmp); none when TMPDIR names no folder.
int scratchDescriptor() {
  std::error_code ec;
  const std::string folder = std::filesystem::temp_directory_path(ec).string();
  if (ec) {
    errno = ENOENT;
    return -1;
  }
  int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  std::string name = folder + "/.mrnx-XXXXXX";
  fd = mkstemp(name.data());
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

}  // namespace

FileHandle openInput(const std::string& path, InputKind* kind, int* error) {
  FileHandle file = openFile(path, "rb");
  struct stat st {};
  if (file == nullptr || fstat(fileno(file.get()), &st) != 0) {
    *error = errno;
    return nullptr;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = EISDIR;
    return nullptr;
  }
  kind->regular = S_ISREG(st.st_mode);
  kind->size = kind->regular ? static_cast<std::uint64_t>(st.st_size) : 0;
  return file;
}

const void* mapFile(std::FILE* file, std::size_t size) {
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fileno(file), 0);
  if (mapped != MAP_FAILED) return mapped;
  if (errno == ENOMEM) throw std::bad_alloc();
  return nullptr;
}

void unmapFile(const void* mapping, std::size_t size) { munmap(const_cast<void*>(mapping), size); }

FileHandle createScratch(int* error) {
  const int fd = scratchDescriptor();
  if (fd < 0) {
    if (errno == ENOMEM) throw std::bad_alloc();
    *error = errno;
    return nullptr;
  }
  FileHandle file(fdopen(fd, "w+b"));
  if (file == nullptr) {
    const int reason = errno;
    close(fd);
    if (reason == ENOMEM) throw std::bad_alloc();
    *error = reason;
  }
  return file;
}

// The scratch file is written through its descriptor, past the stream's buffer: the bytes
// come in large chunks already.
bool appendScratch(std::FILE* scratch, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = write(fileno(scratch), bytes, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

bool skipForward(std::FILE* scratch, std::uint64_t count) {
  return lseek(fileno(scratch), static_cast<off_t>(count), SEEK_CUR) >= 0;
}

bool finishScratch(std::FILE* scratch, std::uint64_t size) {
  return ftruncate(fileno(scratch), static_cast<off_t>(size)) == 0;
}

}  // namespace mrnx::fileio::platform
