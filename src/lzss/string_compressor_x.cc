// The block of strings as the codec's source.
#include "lzss/string_compressor_x.h"

#include <cstring>
#include <new>

namespace mrnx::lzss {

StringCompressorX::StringCompressorX(std::ostream* outFile) : FileCompressorX(outFile) {}

StringCompressorX::StringCompressorX(std::ostream* outFile, const StringRecord* first)
    : FileCompressorX(outFile) {
  for (const StringRecord* r = first; r != nullptr;
       r = deffile::RecordList<StringRecord>::next(r)) {
    appendString(r->text);
  }
}

void StringCompressorX::appendString(std::string_view text) {
  // Room for the text and its zero byte is made in one request, so a failure throws before either
  // part is added.
  if (!strings_.reserve(text.size() + 1)) throw std::bad_alloc();
  strings_.appendReserved(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  // An empty text still adds this byte, so it takes up one byte of the source.
  const std::uint8_t zero = 0;
  strings_.appendReserved(&zero, 1);
}

bool StringCompressorX::getByte(std::uint8_t& byte) {
  if (readPos_ >= strings_.size()) return false;
  byte = strings_.data()[readPos_++];
  return true;
}

bool StringCompressorX::atEnd() { return readPos_ >= strings_.size(); }

std::size_t StringCompressorX::getBytes(std::uint8_t* dst, std::size_t max) {
  // This cannot wrap below zero: getByte stops at the size and the step here is capped by what is
  // left, so readPos_ never passes the end.
  const std::size_t left = strings_.size() - readPos_;
  const std::size_t n = left < max ? left : max;
  // The guard matters because memcpy needs valid pointers even for a length of zero.
  if (n > 0) std::memcpy(dst, strings_.data() + readPos_, n);
  readPos_ += static_cast<std::uint32_t>(n);
  return n;
}

}  // namespace mrnx::lzss
