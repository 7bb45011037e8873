// The definition file, whole or streamed.
#include "driver/definition_input.h"

#include "deffile/line_reader.h"
#include "deffile/text_mode.h"
#include "driver/text_file_reader.h"
#include "fileio/input_file.h"

namespace mrnx::driver {

bool readDefinitionFile(const std::string& path, std::string* text) {
  if (fileio::isRegularFile(path)) {
    if (!fileio::readWholeFile(path, text)) return false;
    deffile::applyTextMode(text);
    return true;
  }
  TextFileReader reader;
  if (!reader.open(path)) return false;
  text->clear();
  char line[deffile::kLineBufferSize];
  for (std::size_t n; (n = reader.readLine(line, sizeof line)) > 0;) {
    text->append(line, n);
    // A full buffer without a line end is the line pass one reports and stops at.
    if (n == sizeof line - 1 && line[n - 1] != '\n') break;
  }
  return !reader.failed();
}

}  // namespace mrnx::driver
