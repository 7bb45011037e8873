// Terminal detection on Windows.
#include <io.h>
#include <stdio.h>

#include "tool/terminal.h"

namespace mrnx::tool {

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace mrnx::tool
