// MappedFile's platform calls on Windows: _fstat64 to tell a regular file, a file mapping
// view, and a scratch file in the temporary folder that is deleted when its handle closes,
// marked sparse so that skipped zeros take no space.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>
#include <winioctl.h>

#include <cerrno>
#include <filesystem>
#include <new>

#include "fileio/input_file.h"
#include "fileio/mapping_platform.h"
#include "fileio/temporary_name.h"

namespace mrnx::fileio::platform {
namespace {

constexpr int kNameAttempts = 16;

HANDLE handleOf(std::FILE* file) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))); }

// A new file in the temporary folder, deleted when its last handle closes.
HANDLE scratchHandle() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string fresh = temporaryName();
    const std::wstring name =
        std::wstring(folder, length) + std::wstring(fresh.begin(), fresh.end());
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

FileHandle openInput(const std::string& path, InputKind* kind, int* error) {
  // The runtime refuses to open a folder at all; it is told apart first, as on POSIX.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    *error = EISDIR;
    return nullptr;
  }
  FileHandle file = openFile(path, "rb");
  struct _stat64 st {};
  if (file == nullptr || _fstat64(_fileno(file.get()), &st) != 0) {
    *error = errno;
    return nullptr;
  }
  kind->regular = (st.st_mode & _S_IFMT) == _S_IFREG;
  kind->size = kind->regular ? static_cast<std::uint64_t>(st.st_size) : 0;
  return file;
}

const void* mapFile(std::FILE* file, std::size_t size) {
  const auto wide = static_cast<std::uint64_t>(size);
  HANDLE mapping =
      CreateFileMappingW(handleOf(file), nullptr, PAGE_READONLY, static_cast<DWORD>(wide >> 32),
                         static_cast<DWORD>(wide), nullptr);
  if (mapping == nullptr) return nullptr;
  // The view keeps the mapping alive once its own handle is closed.
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
  const DWORD reason = GetLastError();
  CloseHandle(mapping);
  if (view == nullptr && (reason == ERROR_NOT_ENOUGH_MEMORY || reason == ERROR_OUTOFMEMORY)) {
    throw std::bad_alloc();
  }
  return view;
}

void unmapFile(const void* mapping, std::size_t) { UnmapViewOfFile(mapping); }

FileHandle createScratch(int* error) {
  HANDLE h = scratchHandle();
  if (h == INVALID_HANDLE_VALUE) {
    *error = EACCES;
    return nullptr;
  }
  DWORD returned = 0;
  DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    *error = EMFILE;
    return nullptr;
  }
  FileHandle file(_fdopen(fd, "w+b"));
  if (file == nullptr) {
    const int reason = errno;
    _close(fd);
    if (reason == ENOMEM) throw std::bad_alloc();
    *error = reason;
  }
  return file;
}

bool appendScratch(std::FILE* scratch, const std::uint8_t* bytes, std::size_t size) {
  return std::fwrite(bytes, 1, size, scratch) == size;
}

bool skipForward(std::FILE* scratch, std::uint64_t count) {
  return _fseeki64(scratch, static_cast<__int64>(count), SEEK_CUR) == 0;
}

bool finishScratch(std::FILE* scratch, std::uint64_t size) {
  return std::fflush(scratch) == 0 && _chsize_s(_fileno(scratch), static_cast<__int64>(size)) == 0;
}

}  // namespace mrnx::fileio::platform
