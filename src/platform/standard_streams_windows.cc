// The Windows C runtime opens standard output and error in text mode, where every "\n"
// written becomes "\r\n"; binary mode writes the bytes as given.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/standard_streams.h"

namespace mrnx::platform {

void useBinaryStandardStreams() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace mrnx::platform
