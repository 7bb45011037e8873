// TextFileReader: reads a definition or include file as a stream, in text mode (carriage
// returns dropped, a Ctrl-Z byte ends the file), one piece at a time the way a fixed line
// buffer reads it: up to and including the next line end, or size-1 characters. Memory
// stays at one chunk whatever the file is: a huge regular file, a device or a pipe. Used for
// STRFILE files and for definition files that are not regular files.
#ifndef MRNX_DRIVER_TEXT_FILE_READER_H_
#define MRNX_DRIVER_TEXT_FILE_READER_H_

#include <cstddef>
#include <string>

#include "fileio/file_handle.h"

namespace mrnx::driver {

class TextFileReader {
 public:
  // Opens `path` for reading; false when it cannot be opened (an exhausted heap throws).
  [[nodiscard]] bool open(const std::string& path);

  // Copies the next piece into `buffer` and NUL-terminates it; returns its length, 0 only at
  // the end of the file or at a read error.
  std::size_t readLine(char* buffer, std::size_t size);

  // Whether reading stopped at a read error (a folder opens but cannot be read).
  bool failed() const { return failed_; }

 private:
  bool refill();  // false at the end

  fileio::FileHandle file_;
  char chunk_[1 << 16];
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;  // the end of the file or a Ctrl-Z byte was met
  bool failed_ = false;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_TEXT_FILE_READER_H_
