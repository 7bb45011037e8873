// The names the signal cleanup removes, and their removal, shared by the platforms'
// handlers in signal_cleanup_*.cc.
#include "fileio/signal_cleanup.h"

#include <atomic>

#include "fileio/folder_platform.h"

namespace mrnx::fileio {
namespace {

// Keeps one file and one folder with its list as bare pointers in atomics, for removeWatched() to
// load without a lock. No text is copied, so the caller's strings and list must stay alive while
// watched.
std::atomic<const char*> watchedFile{nullptr};
std::atomic<const char*> watchedFolder{nullptr};
std::atomic<const char* const*> watchedFolderFiles{nullptr};

}  // namespace

void watchFile(const char* path) { watchedFile.store(path); }

void watchFolder(const char* folder, const char* const* files) {
  if (folder == nullptr) {
    watchedFolder.store(nullptr);
    watchedFolderFiles.store(nullptr);
    return;
  }
  // List before folder, and the reverse when clearing: starting from no watched folder, a signal
  // between the two stores finds none and skips both.
  watchedFolderFiles.store(files);
  watchedFolder.store(folder);
}

void removeWatched() {
  if (const char* file = watchedFile.load()) platform::removeFileNow(file);
  if (const char* folder = watchedFolder.load()) {
    if (const char* const* files = watchedFolderFiles.load()) {
      // The list must end with a null pointer.
      for (; *files != nullptr; ++files) platform::removeFileNow(*files);
    }
    platform::removeFolderNow(folder);
  }
}

}  // namespace mrnx::fileio
