// Terminal detection on POSIX systems.
#include <unistd.h>

#include "platform/terminal.h"

namespace mrnx::platform {

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace mrnx::platform
