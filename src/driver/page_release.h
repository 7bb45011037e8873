// Handing memory that a run no longer reads back to the system while the block that holds it
// stays allocated: after pass one only the kept lines at the front of the definition text are
// read, so the pages of the rest need not stay resident through pass two. One small file per
// platform implements it (page_release_posix.cc, page_release_none.cc), chosen by CMake.
#ifndef MRNX_DRIVER_PAGE_RELEASE_H_
#define MRNX_DRIVER_PAGE_RELEASE_H_

#include <cstddef>

namespace mrnx::driver {

// Lets the system drop the pages that lie wholly inside the `size` bytes at `begin`, which
// nothing reads again: their contents are lost. Bytes outside those pages are untouched. Where
// the platform offers no such call it does nothing.
void releasePages(char* begin, std::size_t size);

// How much of a mapped definition text a reading goes through between two hand-backs of the
// pages it has read.
inline constexpr std::size_t kReleaseStep = std::size_t(32) << 20;

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_PAGE_RELEASE_H_
