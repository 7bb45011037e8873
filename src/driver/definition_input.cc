// The definition file, whole or streamed.
#include "driver/definition_input.h"

#include <cerrno>

#include "deffile/line_reader.h"
#include "deffile/text_mode.h"
#include "driver/text_file_reader.h"
#include "fileio/input_file.h"

namespace mrnx::driver {

bool readDefinitionFile(const std::string& path, std::string* text, int* error) {
  if (fileio::isRegularFile(path)) {
    if (!fileio::readWholeFile(path, text, error)) return false;
    deffile::applyTextMode(text);
    return true;
  }
  TextFileReader reader;
  if (!reader.open(path)) {
    if (error != nullptr) *error = errno;
    return false;
  }
  text->clear();
  char line[deffile::kLineBufferSize];
  for (std::size_t n; (n = reader.readLine(line, sizeof line)) > 0;) {
    text->append(line, n);
    // A full buffer without a line end is the line pass one reports and stops at.
    if (n == sizeof line - 1 && line[n - 1] != '\n') break;
  }
  if (reader.failed() && error != nullptr) *error = errno;
  return !reader.failed();
}

}  // namespace mrnx::driver
