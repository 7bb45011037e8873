// Whether standard error is a terminal, so that `mrnxtool check` shows the source line and a
// caret under each diagnostic's column there and not in files or pipes. One file per
// platform, chosen by CMake.
#ifndef MRNX_PLATFORM_TERMINAL_H_
#define MRNX_PLATFORM_TERMINAL_H_

namespace mrnx::platform {

bool standardErrorIsTerminal();

}  // namespace mrnx::platform

#endif  // MRNX_PLATFORM_TERMINAL_H_
