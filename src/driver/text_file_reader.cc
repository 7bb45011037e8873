// Streamed, text-mode reading of input files.
#include "driver/text_file_reader.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "deffile/text_mode.h"
#include "fileio/input_file.h"

namespace mrnx::driver {

bool TextFileReader::open(const std::string& path) {
  file_ = fileio::openFile(path, "rb");
  pos_ = end_ = 0;
  ended_ = failed_ = false;
  return file_ != nullptr;
}

bool TextFileReader::refill() {
  if (ended_ || file_ == nullptr) return false;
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
  return end_ > 0;
}

std::size_t TextFileReader::readLine(char* buffer, std::size_t size) {
  std::size_t length = 0;
  while (length + 1 < size) {
    if (pos_ == end_ && !refill()) break;
    const char c = chunk_[pos_++];
    if (c == '\r') continue;
    buffer[length++] = c;
    if (c == '\n') break;
  }
  buffer[length] = '\0';
  return length;
}

}  // namespace mrnx::driver
