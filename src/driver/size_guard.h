// The 4 GiB guard: every offset and length of a data file is 32 bits, so a data file that
// would pass 0xFFFFFFFF bytes (or a subentry whose payload would) cannot be written. The
// in-memory data file refuses to grow past the limit and the include reader stops at it;
// the run then reports a failed write before anything is put in place. Tests lower the limit.
#ifndef MRNX_DRIVER_SIZE_GUARD_H_
#define MRNX_DRIVER_SIZE_GUARD_H_

#include <cstdint>

#include "datafile/format.h"

namespace mrnx::driver {

// The most bytes a data file, and so any payload in it, can hold.
inline constexpr std::uint64_t kMaxDataFileSize = datafile::kMaxFileSize;

// The limit in force: kMaxDataFileSize unless a test set another.
std::uint64_t dataFileLimit();
// For tests: makes `limit` the largest data file a run may write (0 restores the real one).
void setDataFileLimit(std::uint64_t limit);

// Whether something of the run in progress passed the limit; the run clears it as it starts.
bool limitPassed();
void noteLimitPassed();
void clearLimitPassed();

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_SIZE_GUARD_H_
