// Fixed-buffer line reading over text in memory.
#include "deffile/line_reader.h"

#include <cstring>

namespace mrnx::deffile {

// Hands out text in pieces that end after a line end or at a full buffer.
std::size_t LineReader::readLine(char* buffer, std::size_t size) {
  std::size_t left = text_.size() - pos_;
  std::size_t take = left < size - 1 ? left : size - 1;
  const char* start = text_.data() + pos_;
  if (const void* nl = std::memchr(start, '\n', take)) {
    // Counting the line end makes an empty line return 1, so 0 stays free.
    take = static_cast<const char*>(nl) - start + 1;
  }
  std::memcpy(buffer, start, take);
  buffer[take] = '\0';
  pos_ += take;
  return take;
}

}  // namespace mrnx::deffile
