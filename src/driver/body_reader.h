// BodyReader: pass two's reading of the definition file. Pass two walks the lines pass one
// kept, in step with the skeleton: forward to the next ENTRY or SUBENTRY line, then through a
// subentry's body line by line. Only taken lines that name a command were kept, so pass two
// passes over exactly the lines that a second reading of the file would pass over.
#ifndef MRNX_DRIVER_BODY_READER_H_
#define MRNX_DRIVER_BODY_READER_H_

#include <string_view>

#include "deffile/commands.h"
#include "deffile/kept_lines.h"

namespace mrnx::driver {

class BodyReader {
 public:
  explicit BodyReader(std::string_view kept) : lines_(kept) {}

  // Reads forward to the next line whose command is `command`, passing over every other line.
  // False at the end of the file.
  [[nodiscard]] bool findCommandLine(deffile::Command command) {
    while (lines_.next()) {
      if (lines_.command() == command) return true;
    }
    return false;
  }

  // Reads forward to the next body line. False at the end of the file.
  [[nodiscard]] bool nextBodyLine() { return lines_.next(); }

  // The command of the line last found, its token count and its tokens after the first.
  deffile::Command command() const { return lines_.command(); }
  int count() const { return lines_.count(); }
  const char* token(int i) const { return lines_.token(i); }
  std::string_view tokenText(int i) const { return lines_.tokenText(i); }

 private:
  deffile::KeptLinesReader lines_;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_BODY_READER_H_
