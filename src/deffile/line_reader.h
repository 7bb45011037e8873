// LineReader: reads lines from text held in memory the way a fixed-size line buffer does.
// Pass two reads the files named on STRFILE lines through it with a 256-byte buffer, so a
// longer include line arrives in several pieces. Definition lines are read by the
// LinePreparer into a buffer of the size given here.
#ifndef MRNX_DEFFILE_LINE_READER_H_
#define MRNX_DEFFILE_LINE_READER_H_

#include <cstddef>
#include <string_view>

namespace mrnx::deffile {

// Size of the definition-line buffer: 88 characters, the line end and the NUL.
inline constexpr std::size_t kLineBufferSize = 90;
// Size of the buffer for one read from an include file: 255 characters and the NUL.
inline constexpr std::size_t kIncludeBufferSize = 256;

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // Copies the characters up to and including the next '\n', or size-1 characters, whichever
  // comes first, into `buffer` and NUL-terminates them. Returns the number of characters
  // copied; 0 only at the end of the text. `size` must be at least 2.
  std::size_t readLine(char* buffer, std::size_t size);

  // Starts again from the first line.
  void rewind() { pos_ = 0; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_LINE_READER_H_
