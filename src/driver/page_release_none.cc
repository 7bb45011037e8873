// Releasing pages where the platform offers no call for it: the pages stay resident.
#include "driver/page_release.h"

namespace mrnx::driver {

void releasePages(char*, std::size_t) {}

}  // namespace mrnx::driver
