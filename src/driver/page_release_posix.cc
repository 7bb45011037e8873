// Releasing pages on POSIX systems: madvise with MADV_DONTNEED on the whole pages of a range.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "driver/page_release.h"

namespace mrnx::driver {

void releasePages(char* begin, std::size_t size) {
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pageSize <= 0) return;
  const auto page = static_cast<std::uintptr_t>(pageSize);
  const auto start = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = (start + size) / page * page;
  if (last <= first) return;
  // Advice only: when the system declines it, the pages simply stay.
  (void)madvise(begin + (first - start), last - first, MADV_DONTNEED);
}

}  // namespace mrnx::driver
