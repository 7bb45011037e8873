// An LD_PRELOAD library that makes one file operation fail on purpose, for the fault loops.
// MRNX_FAIL_CALL names the operation (write, fsync, rename, linkat, close, ftruncate, pwrite,
// pread) and
// MRNX_FAIL_AT=N fails its Nth call with an I/O error; standard input, output and error are
// never counted. MRNX_CALL_REPORT=FILE receives each operation's number of calls at the end.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kNames[] = {"write", "fsync",     "rename", "linkat",
                                  "close", "ftruncate", "pwrite", "pread"};
enum Call { kWrite, kFsync, kRename, kLinkat, kClose, kFtruncate, kPwrite, kPread, kCalls };
long long calls[kCalls] = {};

// Counts one call of `which`; true when it is to fail.
bool failNow(Call which) {
  ++calls[which];
  const char* name = std::getenv("MRNX_FAIL_CALL");
  const char* at = std::getenv("MRNX_FAIL_AT");
  if (name == nullptr || at == nullptr || std::strcmp(name, kNames[which]) != 0) return false;
  if (calls[which] != std::atoll(at)) return false;
  errno = which == kWrite || which == kPwrite ? ENOSPC : EIO;
  return true;
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

__attribute__((destructor)) void report() {
  const char* file = std::getenv("MRNX_CALL_REPORT");
  if (file == nullptr) return;
  static auto realWrite = real<ssize_t (*)(int, const void*, size_t)>("write");
  static auto realClose = real<int (*)(int)>("close");
  int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  for (int i = 0; i < kCalls; ++i) {
    char line[64];
    int length = std::snprintf(line, sizeof line, "%s %lld\n", kNames[i], calls[i]);
    [[maybe_unused]] ssize_t wrote = realWrite(fd, line, static_cast<size_t>(length));
  }
  realClose(fd);
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* bytes, size_t count) {
  static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
  if (fd > 2 && failNow(kWrite)) return -1;
  return next(fd, bytes, count);
}

int fsync(int fd) {
  static auto next = real<int (*)(int)>("fsync");
  if (fd > 2 && failNow(kFsync)) return -1;
  return next(fd);
}

int rename(const char* from, const char* to) {
  static auto next = real<int (*)(const char*, const char*)>("rename");
  if (failNow(kRename)) return -1;
  return next(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  static auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
  if (failNow(kLinkat)) return -1;
  return next(fromFolder, from, toFolder, to, flags);
}

int close(int fd) {
  static auto next = real<int (*)(int)>("close");
  if (fd <= 2) return next(fd);
  // A failed close still releases the descriptor, as the system's does.
  const bool fail = failNow(kClose);
  const int result = next(fd);
  if (!fail) return result;
  errno = EIO;
  return -1;
}

int ftruncate(int fd, off_t size) {
  static auto next = real<int (*)(int, off_t)>("ftruncate");
  if (fd > 2 && failNow(kFtruncate)) return -1;
  return next(fd, size);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t at) {
  static auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (fd > 2 && failNow(kPwrite)) return -1;
  return next(fd, bytes, count, at);
}

ssize_t pread(int fd, void* into, size_t count, off_t at) {
  static auto next = real<ssize_t (*)(int, void*, size_t, off_t)>("pread");
  if (fd > 2 && failNow(kPread)) return -1;
  return next(fd, into, count, at);
}

}  // extern "C"
