// Whether standard error is a terminal, so that `mrnxtool check` shows the source line and a
// caret under each diagnostic's column there and not in files or pipes. One file per
// platform, chosen by CMake.
#ifndef MRNX_TOOL_TERMINAL_H_
#define MRNX_TOOL_TERMINAL_H_

namespace mrnx::tool {

bool standardErrorIsTerminal();

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_TERMINAL_H_
