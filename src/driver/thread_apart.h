// The distance that keeps the fields one thread changes off the cache lines of the fields
// another thread reads or changes at the same time: two 64-byte lines, as processors fetch
// lines in pairs. Each change would otherwise take the line away from the other processor,
// which then waits for it at its next read. Used to lay out the one-pass route's objects that
// the reading thread and the threads that compress and write both use.
#ifndef MRNX_DRIVER_THREAD_APART_H_
#define MRNX_DRIVER_THREAD_APART_H_

#include <cstddef>

namespace mrnx::driver {

inline constexpr std::size_t kThreadApart = 128;

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_THREAD_APART_H_
