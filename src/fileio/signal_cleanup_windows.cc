// On Windows a console control event (Ctrl+C, Ctrl+Break, closing the console) takes the
// place of the signals: a handler removes the watched files and folder, then lets the event
// end the process as it would have.
#include <windows.h>

#include <atomic>
#include <mutex>

#include "fileio/signal_cleanup.h"
#include "fileio/windows_path.h"

namespace mrnx::fileio {
namespace {

std::atomic<const char*> watchedFile{nullptr};
std::atomic<const char*> watchedFolder{nullptr};
std::atomic<const char* const*> watchedFolderFiles{nullptr};

BOOL WINAPI removeWatched(DWORD) {
  // The handler runs on a thread of its own, where the wide conversions may allocate.
  if (const char* file = watchedFile.load()) DeleteFileW(platform::widePath(file).c_str());
  if (const char* folder = watchedFolder.load()) {
    if (const char* const* files = watchedFolderFiles.load()) {
      for (; *files != nullptr; ++files) DeleteFileW(platform::widePath(*files).c_str());
    }
    RemoveDirectoryW(platform::widePath(folder).c_str());
  }
  return FALSE;  // the next handler, the system's, ends the process
}

}  // namespace

void installSignalCleanup() {
  static std::once_flag once;
  std::call_once(once, [] { SetConsoleCtrlHandler(removeWatched, TRUE); });
}

void watchFile(const char* path) { watchedFile.store(path); }

void watchFolder(const char* folder, const char* const* files) {
  if (folder == nullptr) {
    watchedFolder.store(nullptr);
    watchedFolderFiles.store(nullptr);
    return;
  }
  watchedFolderFiles.store(files);
  watchedFolder.store(folder);
}

}  // namespace mrnx::fileio
