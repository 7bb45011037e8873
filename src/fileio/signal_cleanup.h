// Files and folders removed when the process is ended by SIGINT, SIGTERM or SIGHUP, before
// it ends with that signal, so an interrupted run leaves no temporary file behind. Used by
// the output target for a named temporary file and by decompile for its temporary folder.
#ifndef MRNX_FILEIO_SIGNAL_CLEANUP_H_
#define MRNX_FILEIO_SIGNAL_CLEANUP_H_

namespace mrnx::fileio {

// Installs the handlers once per process, where the signal is not already ignored, and
// ignores SIGXFSZ, so that a file-size limit is a failed write instead of an ended process.
void installSignalCleanup();

// The one temporary file to remove (the text must stay valid while watched); null clears.
void watchFile(const char* path);

// A temporary folder and the null-terminated list of files that may be in it, removed
// files first; null clears. Both must stay valid while watched.
void watchFolder(const char* folder, const char* const* files);

// Removes everything watched, for the platform's handler (signal_cleanup_*.cc). Makes no
// allocation on POSIX, where it runs in a signal handler.
void removeWatched();

}  // namespace mrnx::fileio

#endif  // MRNX_FILEIO_SIGNAL_CLEANUP_H_
