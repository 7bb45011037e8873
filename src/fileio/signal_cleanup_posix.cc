// The POSIX signal handlers that remove the watched temporary files, then end the process
// with the signal that arrived. Only async-signal-safe calls are made in the handler.
#include <signal.h>

#include <mutex>

#include "fileio/signal_cleanup.h"

namespace mrnx::fileio {
namespace {

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeWatchedAndReraise(int signal) {
  removeWatched();
  // The handler was installed to run once; the signal is blocked until it returns and then
  // takes its default action.
  raise(signal);
}

}  // namespace

void installSignalCleanup() {
  static std::once_flag once;
  std::call_once(once, [] {
    signal(SIGXFSZ, SIG_IGN);
    for (int s : kCleanedSignals) {
      struct sigaction current {};
      if (sigaction(s, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = removeWatchedAndReraise;
      action.sa_flags = SA_RESETHAND;
      sigemptyset(&action.sa_mask);
      for (int other : kCleanedSignals) sigaddset(&action.sa_mask, other);
      sigaction(s, &action, nullptr);
    }
  });
}

}  // namespace mrnx::fileio
