// StringCompressor: binds the engine's byte sink to the data file and keeps the byte count.
#include "lzw/string_compressor.h"

namespace mrnx::lzw {
namespace {

void putCount(std::ostream* file, std::uint32_t count) {
  const char bytes[4] = {static_cast<char>(count & 0xFF), static_cast<char>((count >> 8) & 0xFF),
                         static_cast<char>((count >> 16) & 0xFF),
                         static_cast<char>((count >> 24) & 0xFF)};
  file->write(bytes, 4);
}

}  // namespace

StringCompressor::StringCompressor(std::ostream* file, std::uint16_t mode)
    : CompressionEngine(mode), file_(file) {
  if (file_ != nullptr) {
    startPos_ = file_->tellp();
    putCount(file_, 0);
  }
}

void StringCompressor::encodeString(std::string_view text) {
  byteCount_ += static_cast<std::uint32_t>(text.size() + 1);
  encodeBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  encodeByte(0);
}

void StringCompressor::putByte(std::uint8_t b) {
  // Straight into the stream buffer: a byte per call, without a sentry each time.
  if (file_ != nullptr) file_->rdbuf()->sputc(static_cast<char>(b));
}

void StringCompressor::finish() {
  if (byteCount_ > 0) putCode(current(), true);
  if (file_ == nullptr) return;
  const std::streampos end = file_->tellp();
  file_->seekp(startPos_);
  putCount(file_, byteCount_);
  file_->seekp(end);
}

}  // namespace mrnx::lzw
