// The number of processors this process may run on, which the compile takes as its number of
// threads: a run restricted to some of the machine's processors (an affinity mask) starts no
// more threads than it may use, so a run pinned to one processor compresses in line. One file
// per platform, chosen by CMake.
#ifndef MRNX_DRIVER_USABLE_PROCESSORS_H_
#define MRNX_DRIVER_USABLE_PROCESSORS_H_

namespace mrnx::driver {

// At least 1.
[[nodiscard]] unsigned usableProcessors();

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_USABLE_PROCESSORS_H_
