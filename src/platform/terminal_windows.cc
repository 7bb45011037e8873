// Terminal detection on Windows.
#include <io.h>
#include <stdio.h>

#include "platform/terminal.h"

namespace mrnx::platform {

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace mrnx::platform
