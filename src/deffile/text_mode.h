// DOS text-mode reading, done by the tool itself so that every platform reads definition and
// include files alike: every carriage-return byte is dropped and a Ctrl-Z byte (0x1A) ends the
// file. Used by the compiler driver and the companion tool on whole files read into memory.
#ifndef MRNX_DEFFILE_TEXT_MODE_H_
#define MRNX_DEFFILE_TEXT_MODE_H_

#include <string>
#include <string_view>

namespace mrnx::deffile {

inline constexpr char kEndOfFileByte = 0x1A;

// The text that a text-mode reader sees in `raw`.
std::string toTextMode(std::string_view raw);

// The same, rewriting `bytes` in place (no second copy of a large file).
void applyTextMode(std::string* bytes);

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_TEXT_MODE_H_
