// Usable processors where no affinity mask is read: every processor the system reports.
#include <thread>

#include "driver/usable_processors.h"

namespace mrnx::driver {

unsigned usableProcessors() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

}  // namespace mrnx::driver
