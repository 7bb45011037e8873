// The Windows stand-in for the fault loops (fault_loop_test.cc), which make allocations and
// file calls fail through LD_PRELOAD shims: reported as skipped with the reason.
#include <gtest/gtest.h>

namespace mrnx::fault {
namespace {

TEST(AllocationLoop, EveryAllocationFailureEndsRight) {
  GTEST_SKIP() << "Windows has no LD_PRELOAD to put the failing allocator in";
}

TEST(FileCallLoop, EveryFailedFileCallEndsRight) {
  GTEST_SKIP() << "Windows has no LD_PRELOAD to put the failing file calls in";
}

}  // namespace
}  // namespace mrnx::fault
