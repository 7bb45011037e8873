// Diagnostic: one finding of `mrnxtool check` about a definition file, located by file, line
// and column, as the printers write it. Made by the checker's sink; read by the printers and
// by the tests.
#ifndef MRNX_CHECK_DIAGNOSTIC_H_
#define MRNX_CHECK_DIAGNOSTIC_H_

#include <string>

namespace mrnx::check {

enum class Severity { kError, kWarning, kNote };

struct Diagnostic {
  std::string file;    // the definition file, or an include file as its STRFILE line names it
  long long line = 0;  // from 1; 0 when the finding has no line
  int column = 0;      // from 1; 0 when it is about the whole line
  Severity severity = Severity::kError;
  std::string name;       // the error's or warning's name, as -W switches take it
  std::string message;    // one line, without the file and the name
  int exitCode = 0;       // the exit code mrnxc ends with on this error; 0 for a warning
  bool promoted = false;  // a warning that -Werror made an error
};

// "error", "warning" or "note".
const char* severityName(Severity severity);

}  // namespace mrnx::check

#endif  // MRNX_CHECK_DIAGNOSTIC_H_
