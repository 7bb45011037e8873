// On Windows a console control event (Ctrl+C, Ctrl+Break, closing the console) takes the
// place of the signals: a handler removes the watched files and folder, then lets the event
// end the process as it would have.
#include <windows.h>

#include <mutex>

#include "fileio/signal_cleanup.h"

namespace mrnx::fileio {
namespace {

BOOL WINAPI removeWatchedOnEvent(DWORD) {
  // The handler runs on a thread of its own, where the wide conversions may allocate.
  removeWatched();
  return FALSE;  // the next handler, the system's, ends the process
}

}  // namespace

void installSignalCleanup() {
  static std::once_flag once;
  std::call_once(once, [] { SetConsoleCtrlHandler(removeWatchedOnEvent, TRUE); });
}

}  // namespace mrnx::fileio
