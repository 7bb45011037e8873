// An LD_PRELOAD library that makes allocations fail on purpose, for the fault loops. Counting
// starts at the first instruction of main. MRNX_FAIL_ALLOC=N fails the Nth allocation (malloc,
// calloc, realloc, the aligned forms, and so operator new), MRNX_FAIL_ALLOC_FROM=1 also every
// later one; MRNX_ALLOC_REPORT=FILE receives the number of allocations made when the process
// ends. The real allocator is glibc's, reached by its internal names.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

// The program's threads allocate at once: each allocation takes a number of its own.
std::atomic<bool> armed = false;
std::atomic<long long> made = 0;
long long failAt = 0;  // 0: never
bool failFrom = false;

// Counts one allocation; true when it is to fail.
bool failNow() {
  if (!armed.load(std::memory_order_relaxed)) return false;
  const long long n = made.fetch_add(1, std::memory_order_relaxed) + 1;
  if (failAt == 0) return false;
  if (n == failAt || (failFrom && n > failAt)) {
    errno = ENOMEM;
    return true;
  }
  return false;
}

using MainFunction = int (*)(int, char**, char**);
MainFunction realMain = nullptr;

int countedMain(int argc, char** argv, char** env) {
  if (const char* at = std::getenv("MRNX_FAIL_ALLOC")) failAt = std::atoll(at);
  failFrom = std::getenv("MRNX_FAIL_ALLOC_FROM") != nullptr;
  armed = true;
  return realMain(argc, argv, env);
}

__attribute__((destructor)) void report() {
  armed = false;
  const char* file = std::getenv("MRNX_ALLOC_REPORT");
  if (file == nullptr) return;
  int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  char text[32];
  int length = std::snprintf(text, sizeof text, "%lld\n", made.load());
  [[maybe_unused]] ssize_t wrote = write(fd, text, static_cast<size_t>(length));
  close(fd);
}

}  // namespace

extern "C" {

int __libc_start_main(MainFunction main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*rtldFini)(), void* stackEnd) {
  using Start = int (*)(MainFunction, int, char**, void (*)(), void (*)(), void (*)(), void*);
  auto start = reinterpret_cast<Start>(dlsym(RTLD_NEXT, "__libc_start_main"));
  realMain = main;
  return start(countedMain, argc, argv, init, fini, rtldFini, stackEnd);
}

void* malloc(size_t size) { return failNow() ? nullptr : __libc_malloc(size); }

void* calloc(size_t count, size_t size) { return failNow() ? nullptr : __libc_calloc(count, size); }

void* realloc(void* block, size_t size) {
  if (block != nullptr && size == 0) return __libc_realloc(block, size);
  return failNow() ? nullptr : __libc_realloc(block, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  return failNow() ? nullptr : __libc_memalign(alignment, size);
}

void* memalign(size_t alignment, size_t size) {
  return failNow() ? nullptr : __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (failNow()) return ENOMEM;
  void* block = __libc_memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *out = block;
  return 0;
}

}  // extern "C"
