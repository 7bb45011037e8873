// Usable processors on Linux: those of the process's affinity mask, or, when the mask cannot
// be read, every processor the system reports.
#include <sched.h>

#include <thread>

#include "driver/usable_processors.h"

namespace mrnx::driver {

unsigned usableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

}  // namespace mrnx::driver
