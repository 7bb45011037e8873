// The three forms `mrnxtool check` writes its findings in: GCC style for people, editors and
// make (with the source line and a caret when a terminal reads it), JSON Lines, and one
// SARIF 2.1.0 log for code-scanning services.
#ifndef MRNX_CHECK_PRINTERS_H_
#define MRNX_CHECK_PRINTERS_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "check/diagnostic.h"

namespace mrnx::check {

// "file:line:column: severity: message [name]"; errors end with the compiler's exit code
// ("[exit 4]"), warnings with their switch ("[-Wname]", "[-Werror=name]"). When `source` is
// given it is the diagnostic's line, printed below it with a caret under the column.
void printGccStyle(std::ostream& out, const Diagnostic& d, const std::string_view* source);

// One JSON object on one line: file, line, column, severity, name, message, exitCode.
void printJsonLine(std::ostream& out, const Diagnostic& d);

// A whole SARIF 2.1.0 log with one run holding every diagnostic as a result.
void printSarif(std::ostream& out, const std::vector<Diagnostic>& diagnostics);

// `text` as a JSON string literal, quotes included. Bytes of 0x80 and above are written as
// \u00XX escapes, so any file name gives valid JSON.
std::string jsonString(std::string_view text);

}  // namespace mrnx::check

#endif  // MRNX_CHECK_PRINTERS_H_
