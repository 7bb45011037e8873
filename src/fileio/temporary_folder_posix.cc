// The temporary folder's platform calls on POSIX systems: mkdir, rename, unlink and rmdir.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "fileio/folder_platform.h"

namespace mrnx::fileio::platform {

const char kFolderSeparator = '/';

std::string folderPrefixOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // The slash stays in the prefix, so "out/run" gives "out/" and a name appended to it lands
  // beside the target; a bare name gives an empty prefix, meaning the current folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

FolderMade makeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0777) == 0) return FolderMade::kMade;
  if (errno == ENOMEM) throw std::bad_alloc();
  // A taken name lets create() try another; any other error ends its attempts.
  return errno == EEXIST ? FolderMade::kTaken : FolderMade::kRefused;
}

bool moveFolder(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool replaceFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void removeFileNow(const char* path) { unlink(path); }

// rmdir takes only an empty folder, so the files must go first.
void removeFolderNow(const char* path) { rmdir(path); }

}  // namespace mrnx::fileio::platform
