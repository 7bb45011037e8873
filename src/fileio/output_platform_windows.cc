// The output target's platform calls on Windows. The temporary file is made beside the output
// and marked for deletion at once, so that it disappears with its handle however the process
// ends (the Windows form of an unnamed file); publishing unmarks it and moves it over the
// output name in one step with MoveFileExW. Files are opened sharing reading and writing, so
// an output that another program holds without that sharing fails to open, as it would for
// the C runtime.
#include <windows.h>

#include <new>

#include "fileio/output_platform.h"
#include "fileio/temporary_name.h"
#include "fileio/windows_path.h"

namespace mrnx::fileio::platform {
namespace {

constexpr int kNameAttempts = 16;
constexpr DWORD kLargestWrite = 1u << 30;

HANDLE handleOf(Handle h) { return reinterpret_cast<HANDLE>(h); }
Handle wrap(HANDLE h) {
  return h == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<Handle>(h);
}

void throwIfOutOfMemory() {
  DWORD error = GetLastError();
  if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) throw std::bad_alloc();
}

bool markForDeletion(HANDLE file, bool remove) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = remove ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) !=
         0;
}

std::string temporaryName(const std::string& path) {
  return folderPrefix(path) + fileio::temporaryName();
}

// Whether the last part of the name is longer than its volume takes. Looking such a name up
// may report it missing; creating it fails. Every file system Windows writes long names on
// takes 255 characters, so only a longer name asks the volume.
bool nameTooLong(const std::wstring& wide) {
  const std::size_t separator = wide.find_last_of(L"/\\:");
  const std::size_t length = wide.size() - (separator == std::wstring::npos ? 0 : separator + 1);
  if (length <= 255) return false;
  wchar_t volume[MAX_PATH + 1];
  DWORD longest = 0;
  return GetVolumePathNameW(wide.c_str(), volume, MAX_PATH + 1) &&
         GetVolumeInformationW(volume, nullptr, 0, nullptr, &longest, nullptr, nullptr, 0) &&
         length > longest;
}

}  // namespace

bool resolveName(const std::string& path, OutputName* name) {
  // Opening without any access reaches files, folders and devices alike, whoever else has
  // them open, and follows symbolic links as a later open would.
  const std::wstring wide = widePath(path);
  HANDLE h = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    throwIfOutOfMemory();
    DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return false;
    if (nameTooLong(wide)) return false;
    *name = OutputName{path, NameKind::kMissing, false};
    return true;
  }
  *name = OutputName{path, NameKind::kOther, false};
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    name->kind = NameKind::kRegular;
    name->shared = info.nNumberOfLinks > 1;
    // Through a symbolic link the file itself is replaced, beside its real name.
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
      wchar_t real[32768];
      DWORD got = GetFinalPathNameByHandleW(h, real, 32768, FILE_NAME_NORMALIZED);
      if (got > 0 && got < 32768) name->path = narrowPath(std::wstring(real, got));
    }
  }
  CloseHandle(h);
  return true;
}

Handle openExisting(const std::string& path) {
  HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throwIfOutOfMemory();
  return wrap(h);
}

// Windows has no unnamed files: every temporary file is a named one, so `unnamed` changes
// nothing here.
Handle createTemporary(const std::string& path, std::string* named, bool* denied, bool) {
  *denied = false;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    *named = temporaryName(path);
    // Shared for deletion only: MoveFileExW opens it again to move it.
    HANDLE h = CreateFileW(widePath(*named).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                           FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      if (markForDeletion(h, true)) return wrap(h);
      CloseHandle(h);
      DeleteFileW(widePath(*named).c_str());
      break;
    }
    throwIfOutOfMemory();
    DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
    *denied = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
    break;
  }
  named->clear();
  return kNoHandle;
}

// Every temporary file on Windows has a name already.
void useNamedTemporariesOnly(bool) {}

// Windows files have no POSIX mode; what a replaced file keeps are its hidden, system and
// not-indexed attributes. Its permissions are the folder's, as for any new file there.
void copyOwnerAndMode(Handle temp, const std::string& path) {
  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & kKept) == 0) return;
  FILE_BASIC_INFO basic{};
  basic.FileAttributes = (attributes & kKept) | FILE_ATTRIBUTE_ARCHIVE;
  SetFileInformationByHandle(handleOf(temp), FileBasicInfo, &basic, sizeof basic);
}

bool writeAll(Handle file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() < kLargestWrite ? static_cast<DWORD>(bytes.size()) : kLargestWrite;
    DWORD wrote = 0;
    if (!WriteFile(handleOf(file), bytes.data(), chunk, &wrote, nullptr) || wrote == 0) {
      return false;
    }
    bytes.remove_prefix(wrote);
  }
  return true;
}

bool writeAt(Handle file, std::uint64_t at, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() < kLargestWrite ? static_cast<DWORD>(bytes.size()) : kLargestWrite;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD wrote = 0;
    if (!WriteFile(handleOf(file), bytes.data(), chunk, &wrote, &where) || wrote == 0) {
      return false;
    }
    bytes.remove_prefix(wrote);
    at += wrote;
  }
  return true;
}

bool readAt(Handle file, std::uint64_t at, char* into, std::size_t size) {
  while (size > 0) {
    DWORD chunk = size < kLargestWrite ? static_cast<DWORD>(size) : kLargestWrite;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (!ReadFile(handleOf(file), into, chunk, &got, &where) || got == 0) return false;
    into += got;
    size -= got;
    at += got;
  }
  return true;
}

bool truncate(Handle file, std::uint64_t size) {
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(size);
  return SetFilePointerEx(handleOf(file), at, nullptr, FILE_BEGIN) && SetEndOfFile(handleOf(file));
}

bool syncFile(Handle file) { return FlushFileBuffers(handleOf(file)) != 0; }

bool closeFile(Handle file) { return CloseHandle(handleOf(file)) != 0; }

// Every temporary file on Windows has a name from the start, so neither is ever needed.
bool nameTemporary(Handle, const std::string&, std::string*) { return false; }
bool copyContents(Handle, Handle) { return false; }

bool publish(Handle temp, const std::string& named, const std::string& path) {
  HANDLE h = handleOf(temp);
  bool ok =
      markForDeletion(h, false) && MoveFileExW(widePath(named).c_str(), widePath(path).c_str(),
                                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  // A file that did not move is deleted again when its handle closes.
  if (!ok) markForDeletion(h, true);
  ok = CloseHandle(h) && ok;
  if (!ok) DeleteFileW(widePath(named).c_str());
  return ok;
}

void removeFile(const std::string& named) { DeleteFileW(widePath(named).c_str()); }

// MOVEFILE_WRITE_THROUGH has already made the move itself durable.
void syncFolderOf(const std::string&) {}

}  // namespace mrnx::fileio::platform
