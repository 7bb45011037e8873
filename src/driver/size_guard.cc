// The limit and the flag of the 4 GiB guard, one of each per process: a run is one process
// (tests run their runs one after another). Both are atomic, as compression workers may
// write payloads while the reading goes on.
#include "driver/size_guard.h"

#include <atomic>

namespace mrnx::driver {
namespace {

std::atomic<std::uint64_t> limit{kMaxDataFileSize};
std::atomic<bool> passed{false};

}  // namespace

std::uint64_t dataFileLimit() { return limit; }

void setDataFileLimit(std::uint64_t newLimit) {
  limit = newLimit == 0 ? kMaxDataFileSize : newLimit;
}

bool limitPassed() { return passed; }
void noteLimitPassed() { passed = true; }
void clearLimitPassed() { passed = false; }

}  // namespace mrnx::driver
