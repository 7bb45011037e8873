// The string list as the codec's source.
#include "lzss/string_compressor_x.h"

namespace mrnx::lzss {

StringCompressorX::StringCompressorX(std::ostream* outFile, const StringRecord* first)
    : FileCompressorX(outFile),
      currentRecord(first),
      currentChar(first != nullptr ? first->text.c_str() : nullptr) {}

void StringCompressorX::nextRecord() {
  currentRecord = deffile::RecordList<StringRecord>::next(currentRecord);
  currentChar = currentRecord != nullptr ? currentRecord->text.c_str() : nullptr;
}

bool StringCompressorX::getByte(std::uint8_t& byte) {
  if (currentChar == nullptr) return false;
  byte = static_cast<std::uint8_t>(*currentChar++);
  if (byte == 0) nextRecord();
  return true;
}

bool StringCompressorX::atEnd() { return currentChar == nullptr; }

std::size_t StringCompressorX::getBytes(std::uint8_t* dst, std::size_t max) {
  std::size_t n = 0;
  while (n < max && currentChar != nullptr) {
    const std::uint8_t byte = static_cast<std::uint8_t>(*currentChar++);
    dst[n++] = byte;
    if (byte == 0) nextRecord();
  }
  return n;
}

}  // namespace mrnx::lzss
