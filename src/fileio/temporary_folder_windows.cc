// The temporary folder's platform calls on Windows: CreateDirectoryW, MoveFileExW,
// DeleteFileW and RemoveDirectoryW, all by wide and, when long, prefixed names.
#include <windows.h>

#include <new>

#include "fileio/folder_platform.h"
#include "fileio/windows_path.h"

namespace mrnx::fileio::platform {
namespace {

bool moveName(const std::string& from, const std::string& to, DWORD flags) {
  return MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), flags) != 0;
}

}  // namespace

const char kFolderSeparator = '\\';

std::string folderPrefixOf(const std::string& path) { return folderPrefix(path); }

FolderMade makeFolder(const std::string& path) {
  if (CreateDirectoryW(widePath(path).c_str(), nullptr)) return FolderMade::kMade;
  const DWORD error = GetLastError();
  if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) throw std::bad_alloc();
  return error == ERROR_ALREADY_EXISTS ? FolderMade::kTaken : FolderMade::kRefused;
}

bool moveFolder(const std::string& from, const std::string& to) {
  // An empty folder of the target's name gives way first, as rename() lets it on POSIX.
  RemoveDirectoryW(widePath(to).c_str());
  return moveName(from, to, MOVEFILE_WRITE_THROUGH);
}

bool replaceFile(const std::string& from, const std::string& to) {
  return moveName(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void removeFileNow(const char* path) { DeleteFileW(widePath(path).c_str()); }

void removeFolderNow(const char* path) { RemoveDirectoryW(widePath(path).c_str()); }

}  // namespace mrnx::fileio::platform
