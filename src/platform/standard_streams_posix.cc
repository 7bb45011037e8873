// POSIX streams never translate line ends: nothing to do.
#include "platform/standard_streams.h"

namespace mrnx::platform {

void useBinaryStandardStreams() {}

}  // namespace mrnx::platform
