// The limit and the flag of the 4 GiB guard, one of each per process: a run is one process
// (tests run their runs one after another).
#include "driver/size_guard.h"

namespace mrnx::driver {
namespace {

std::uint64_t limit = kMaxDataFileSize;
bool passed = false;

}  // namespace

std::uint64_t dataFileLimit() { return limit; }

void setDataFileLimit(std::uint64_t newLimit) {
  limit = newLimit == 0 ? kMaxDataFileSize : newLimit;
}

bool limitPassed() { return passed; }
void noteLimitPassed() { passed = true; }
void clearLimitPassed() { passed = false; }

}  // namespace mrnx::driver
