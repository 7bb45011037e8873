// BodyReader: pass two's reading of the definition file. Pass two walks the lines pass one
// kept, in step with the skeleton: forward to the next ENTRY or SUBENTRY line, then through a
// subentry's body line by line. Only taken lines that name a command were kept, so pass two
// passes over exactly the lines that a second reading of the file would pass over.
#ifndef MRNX_DRIVER_BODY_READER_H_
#define MRNX_DRIVER_BODY_READER_H_

#include <cstddef>
#include <string_view>

#include "deffile/commands.h"
#include "deffile/kept_lines.h"

namespace mrnx::driver {

class BodyReader {
 public:
  explicit BodyReader(std::string_view kept) : lines_(kept) {}

  // Reads forward to the next line whose command is `command`, passing over every other line
  // and those before kept line `atIndex`. False at the end of the file.
  [[nodiscard]] bool findCommandLine(deffile::Command command, std::size_t atIndex = 0) {
    while (next()) {
      if (lines_.command() == command && index_ >= atIndex) return true;
    }
    return false;
  }

  // Reads forward to the next body line. False at the end of the file.
  [[nodiscard]] bool nextBodyLine() { return next(); }

  // Makes the line last read the next one read again: after a fault in a body, the checker
  // goes on at the next subentry or entry, and the line that ended the body may be its start.
  void keepLine() { kept_ = true; }
  // Which kept line was read last, counted from 1; the checker finds its place from it.
  std::size_t index() const { return index_; }
  bool atEnd() const { return atEnd_; }

  // The command of the line last found, its token count and its tokens after the first.
  deffile::Command command() const { return lines_.command(); }
  int count() const { return lines_.count(); }
  const char* token(int i) const { return lines_.token(i); }
  std::string_view tokenText(int i) const { return lines_.tokenText(i); }

 private:
  bool next() {
    if (kept_) {
      kept_ = false;
      return !atEnd_;
    }
    if (!lines_.next()) return !(atEnd_ = true);
    ++index_;
    return true;
  }

  deffile::KeptLinesReader lines_;
  std::size_t index_ = 0;
  bool kept_ = false;
  bool atEnd_ = false;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_BODY_READER_H_
