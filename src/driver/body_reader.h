// BodyReader: pass two's reading of the definition file. Pass two re-reads the file from its
// first line in step with pass one's skeleton: forward to the next ENTRY or SUBENTRY line,
// then through a subentry's body line by line. Lines are prepared as in pass one; pass two
// passes over every line that holds no command once its condition is taken off.
#ifndef MRNX_DRIVER_BODY_READER_H_
#define MRNX_DRIVER_BODY_READER_H_

#include <string_view>

#include "deffile/commands.h"
#include "deffile/line_preparer.h"
#include "deffile/symbols.h"

namespace mrnx::driver {

class BodyReader {
 public:
  BodyReader(std::string_view text, const deffile::SymbolList& symbols) : lines_(text, symbols) {}

  // Reads forward to the next line whose command is `command`, passing over every other line
  // and those before line `atLine`. False at the end of the file.
  [[nodiscard]] bool findCommandLine(deffile::Command command, long long atLine = 0);

  // Reads forward to the next body line that holds a command. False at the end of the file.
  [[nodiscard]] bool nextBodyLine();

  // The command of the line last found, and its tokens.
  deffile::Command command() const { return lines_.command(); }
  int count() const { return lines_.count(); }
  const char* token(int i) const { return lines_.token(i); }
  // The line last found, with its number and the columns of its tokens.
  const deffile::LinePreparer& line() const { return lines_; }
  long long number() const { return lines_.number(); }
  int column(int i) const { return lines_.column(i) + 1; }

  // Makes the line last found the next one found again: after a fault in a body, the checker
  // goes on at the next subentry or entry, and the line that ended the body may be its start.
  void keepLine() { kept_ = true; }
  bool atEnd() const { return lines_.kind() == deffile::LineKind::kEnd; }

 private:
  bool nextTaken();

  // Pass one has refused every file with a line too long, so mrnxc's pass two never meets
  // one; the checker's passes over it.
  deffile::LinePreparer lines_;
  bool kept_ = false;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_BODY_READER_H_
