// Terminal detection on POSIX systems.
#include <unistd.h>

#include "tool/terminal.h"

namespace mrnx::tool {

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace mrnx::tool
