// Streamed, text-mode reading of input files.
#include "driver/text_file_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "deffile/text_mode.h"
#include "fileio/input_file.h"

namespace mrnx::driver {

// Delivers a file in pieces through one fixed chunk. open() resets the positions and flags;
// readLine() then copies from the chunk between pos_ and end_ and calls refill() when the two
// meet. Once ended_ is set, refill() reads no more until the next open().
bool TextFileReader::open(const std::string& path) {
  file_ = fileio::openFile(path, "rb");
  pos_ = end_ = 0;
  ended_ = failed_ = false;
  return file_ != nullptr;
}

bool TextFileReader::refill() {
  while (!ended_ && file_ != nullptr) {
    end_ = std::fread(chunk_, 1, sizeof chunk_, file_.get());
    pos_ = 0;
    if (end_ == 0) {
      ended_ = true;
      failed_ = std::ferror(file_.get()) != 0;
      if (failed_ && errno == ENOMEM) throw std::bad_alloc();
      return false;
    }
    if (const void* stop = std::memchr(chunk_, deffile::kEndOfFileByte, end_)) {
      end_ = static_cast<std::size_t>(static_cast<const char*>(stop) - chunk_);
      ended_ = true;
    }
    // Text mode drops carriage returns before any line is seen.
    end_ = static_cast<std::size_t>(std::remove(chunk_, chunk_ + end_, '\r') - chunk_);
    // A chunk of nothing but carriage returns ends up empty without being the end of the file, so
    // the loop reads on.
    if (end_ > 0) return true;
  }
  return false;
}

std::size_t TextFileReader::readLine(char* buffer, std::size_t size) {
  std::size_t length = 0;
  while (length + 1 < size) {
    if (pos_ == end_ && !refill()) break;
    const char* start = chunk_ + pos_;
    // One byte is kept for the NUL: with size 10 and length 4, at most 5 more are taken.
    std::size_t take = std::min(size - 1 - length, end_ - pos_);
    const void* lineEnd = std::memchr(start, '\n', take);
    if (lineEnd != nullptr)
      take = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start) + 1;
    std::memcpy(buffer + length, start, take);
    length += take;
    pos_ += take;
    if (lineEnd != nullptr) break;
  }
  buffer[length] = '\0';
  return length;
}

}  // namespace mrnx::driver
