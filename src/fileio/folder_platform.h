// The platform's part of the temporary folder and of the signal cleanup: making, moving and
// removing folders and files by name. One implementation per platform
// (temporary_folder_posix.cc, temporary_folder_windows.cc), chosen by CMake;
// temporary_folder.cc and signal_cleanup.cc hold the logic and call only these.
#ifndef MRNX_FILEIO_FOLDER_PLATFORM_H_
#define MRNX_FILEIO_FOLDER_PLATFORM_H_

#include <string>

namespace mrnx::fileio::platform {

// The separator put between a folder and a name in it.
extern const char kFolderSeparator;

// The part of `path` up to and including its last separator; empty for a bare name.
std::string folderPrefixOf(const std::string& path);

enum class FolderMade { kMade, kTaken, kRefused };

// Makes the folder `path`: kTaken when the name exists already, kRefused for any other
// failure. An exhausted heap throws std::bad_alloc.
[[nodiscard]] FolderMade makeFolder(const std::string& path);

// Renames the folder `from` to `to`, which must be missing or an empty folder.
[[nodiscard]] bool moveFolder(const std::string& from, const std::string& to);

// Renames the file `from` to `to`, over any file of that name.
[[nodiscard]] bool replaceFile(const std::string& from, const std::string& to);

// Removes a file, or an empty folder. On POSIX these make no allocation and are safe in a
// signal handler and in a destructor while an exhausted heap unwinds the stack.
void removeFileNow(const char* path);
void removeFolderNow(const char* path);

}  // namespace mrnx::fileio::platform

#endif  // MRNX_FILEIO_FOLDER_PLATFORM_H_
