// StringCompressor: binds the engine's byte sink to the data file and keeps the byte count.
// It works on the file's stream buffer directly: a subentry's few code bytes, its count and
// the count's back-patch then cost no stream-state checks.
#include "lzw/string_compressor.h"

#include <cstring>

namespace mrnx::lzw {
namespace {

// A text shorter than this is copied with its zero byte and encoded in one run.
constexpr std::size_t kShortString = 256;

void putCount(std::streambuf* file, std::uint32_t count) {
  const char bytes[4] = {static_cast<char>(count & 0xFF), static_cast<char>((count >> 8) & 0xFF),
                         static_cast<char>((count >> 16) & 0xFF),
                         static_cast<char>((count >> 24) & 0xFF)};
  file->sputn(bytes, 4);
}

std::streampos tell(std::streambuf* file) {
  return file->pubseekoff(0, std::ios_base::cur, std::ios_base::out);
}

}  // namespace

StringCompressor::StringCompressor(std::ostream* file, std::uint16_t mode)
    : CompressionEngine(mode), file_(file == nullptr ? nullptr : file->rdbuf()) {
  reserveCount();
}

void StringCompressor::restart(std::ostream* file, std::uint16_t mode) {
  reset(mode);
  file_ = file == nullptr ? nullptr : file->rdbuf();
  byteCount_ = 0;
  reserveCount();
}

void StringCompressor::reserveCount() {
  if (file_ != nullptr) {
    startPos_ = tell(file_);
    putCount(file_, 0);
  }
}

void StringCompressor::encodeString(std::string_view text) {
  if (text.size() < kShortString) {
    // The text and its zero byte in one run through the encoder.
    std::uint8_t bytes[kShortString];
    if (!text.empty()) std::memcpy(bytes, text.data(), text.size());  // an empty text may be null
    bytes[text.size()] = 0;
    encodeStrings(std::span<const std::uint8_t>(bytes, text.size() + 1));
    return;
  }
  byteCount_ += static_cast<std::uint32_t>(text.size() + 1);
  encodeBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  encodeByte(0);
}

void StringCompressor::encodeStrings(std::span<const std::uint8_t> bytes) {
  byteCount_ += static_cast<std::uint32_t>(bytes.size());
  encodeBytes(bytes.data(), bytes.size());
}

void StringCompressor::putByte(std::uint8_t b) {
  if (file_ != nullptr) file_->sputc(static_cast<char>(b));
}

void StringCompressor::putBytes(const std::uint8_t* bytes, std::size_t count) {
  if (file_ != nullptr) {
    file_->sputn(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
  }
}

void StringCompressor::finish() {
  if (byteCount_ > 0) putCode(current(), true);
  if (file_ == nullptr) return;
  const std::streampos end = tell(file_);
  file_->pubseekpos(startPos_, std::ios_base::out);
  putCount(file_, byteCount_);
  file_->pubseekpos(end, std::ios_base::out);
}

}  // namespace mrnx::lzw
