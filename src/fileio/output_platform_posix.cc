// The output target's platform calls on POSIX systems: lstat and readlink to follow links,
// O_TMPFILE with linkat for an unnamed temporary file (a named one of fixed length where the
// file system has no unnamed files; either is open for reading too, so that its bytes can be
// copied where it cannot be linked, or moved within it), positional writes, fsync, and
// rename to replace a file in one step.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <new>
#include <vector>

#include "fileio/output_platform.h"
#include "fileio/signal_cleanup.h"
#include "fileio/temporary_name.h"

namespace mrnx::fileio::platform {
namespace {

// Symbolic links followed before a name counts as a loop, as the system counts them.
constexpr int kMaxLinkHops = 40;
// Attempts at a free temporary name before giving up.
constexpr int kNameAttempts = 16;

bool namedOnly = false;  // set by tests to take the path of file systems without unnamed files

int fd(Handle h) { return static_cast<int>(h); }

void throwIfOutOfMemory() {
  if (errno == ENOMEM) throw std::bad_alloc();
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A fresh name in the folder of `path`, of the same length whatever `path` is.
std::string temporaryName(const std::string& path) {
  return folderOf(path) + "/" + fileio::temporaryName();
}

bool permissionDenied(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

bool resolveName(const std::string& path, OutputName* name) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (lstat(current.c_str(), &st) != 0) {
      throwIfOutOfMemory();
      if (errno != ENOENT) return false;
      // A name not yet taken; whether its folder takes a new file shows when the temporary
      // file is made there.
      *name = OutputName{current, NameKind::kMissing, false};
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      NameKind kind = S_ISREG(st.st_mode) ? NameKind::kRegular : NameKind::kOther;
      *name = OutputName{current, kind, S_ISREG(st.st_mode) && st.st_nlink > 1};
      return true;
    }
    if (hops == kMaxLinkHops) return false;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    ssize_t got = readlink(current.c_str(), target.data(), target.size());
    if (got < 0) {
      throwIfOutOfMemory();
      return false;
    }
    target.resize(static_cast<std::size_t>(got));
    current = target.starts_with('/') ? target : folderOf(current) + "/" + target;
  }
}

Handle openExisting(const std::string& path) {
  int file = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (file < 0) throwIfOutOfMemory();
  return file < 0 ? kNoHandle : file;
}

Handle createTemporary(const std::string& path, std::string* named, bool* denied, bool unnamed) {
  named->clear();
  *denied = false;
  const bool namedFirst = namedOnly || !unnamed;
  int file = namedFirst ? -1 : open(folderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (file >= 0) return file;
  throwIfOutOfMemory();
  if (!namedFirst && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    *denied = permissionDenied(errno);
    return kNoHandle;
  }
  // No unnamed files here: a named one, watched so that an interrupting signal removes it.
  installSignalCleanup();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    *named = temporaryName(path);
    watchFile(named->c_str());
    file = open(named->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file >= 0) return file;
    watchFile(nullptr);
    throwIfOutOfMemory();
    if (errno != EEXIST) break;
  }
  *denied = permissionDenied(errno);
  named->clear();
  return kNoHandle;
}

void useNamedTemporariesOnly(bool named) { namedOnly = named; }

void copyOwnerAndMode(Handle temp, const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return;
  // The owner first: changing it may clear the set-user-ID bits, which the mode then restores.
  if (fchown(fd(temp), st.st_uid, st.st_gid) != 0) {
    [[maybe_unused]] int ignored = fchown(fd(temp), static_cast<uid_t>(-1), st.st_gid);
  }
  [[maybe_unused]] int ignored = fchmod(fd(temp), st.st_mode & 07777);
}

bool writeAll(Handle file, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t wrote = write(fd(file), bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

bool writeAt(Handle file, std::uint64_t at, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t wrote = pwrite(fd(file), bytes.data(), bytes.size(), static_cast<off_t>(at));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
    at += static_cast<std::uint64_t>(wrote);
  }
  return true;
}

bool readAt(Handle file, std::uint64_t at, char* into, std::size_t size) {
  while (size > 0) {
    ssize_t got = pread(fd(file), into, size, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
    at += static_cast<std::uint64_t>(got);
  }
  return true;
}

bool truncate(Handle file, std::uint64_t size) {
  return ftruncate(fd(file), static_cast<off_t>(size)) == 0;
}

bool syncFile(Handle file) { return fsync(fd(file)) == 0; }

bool closeFile(Handle file) { return close(fd(file)) == 0; }

bool nameTemporary(Handle temp, const std::string& path, std::string* named) {
  // A link cannot replace an existing file, a rename can: the file takes a fresh name first.
  const std::string self = "/proc/self/fd/" + std::to_string(fd(temp));
  installSignalCleanup();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    *named = temporaryName(path);
    watchFile(named->c_str());
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named->c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && linkat(fd(temp), "", AT_FDCWD, named->c_str(), AT_EMPTY_PATH) == 0)) {
      return true;
    }
    const int error = errno;
    watchFile(nullptr);
    named->clear();
    if (error != EEXIST) break;
  }
  return false;
}

bool copyContents(Handle from, Handle to) {
  std::vector<char> piece(std::size_t{1} << 16);
  for (off_t at = 0;;) {
    const ssize_t got = pread(fd(from), piece.data(), piece.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!writeAll(to, std::string_view(piece.data(), static_cast<std::size_t>(got)))) return false;
    at += got;
  }
}

bool publish(Handle temp, const std::string& named, const std::string& path) {
  bool ok = closeFile(temp);
  ok = ok && rename(named.c_str(), path.c_str()) == 0;
  if (!ok) unlink(named.c_str());
  watchFile(nullptr);
  return ok;
}

void removeFile(const std::string& named) {
  unlink(named.c_str());
  watchFile(nullptr);
}

void syncFolderOf(const std::string& path) {
  int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  [[maybe_unused]] int synced = fsync(folder);
  close(folder);
}

}  // namespace mrnx::fileio::platform
