// The data file as the codec's sink, with the back-patched length header.
#include "lzss/file_compressor_x.h"

namespace mrnx::lzss {

FileCompressorX::FileCompressorX(std::ostream* outFile) : outFile(outFile), headerPos(0) {
  if (outFile == nullptr) return;
  headerPos = outFile->tellp();
  static constexpr char kZeros[4] = {0, 0, 0, 0};
  outFile->write(kZeros, sizeof kZeros);
}

void FileCompressorX::putByte(std::uint8_t byte) {
  // Straight into the stream buffer: a byte per call, without a sentry each time.
  if (outFile != nullptr) outFile->rdbuf()->sputc(static_cast<char>(byte));
}

void FileCompressorX::compress() {
  encode();
  if (outFile == nullptr) return;
  const std::ostream::pos_type end = outFile->tellp();
  const std::uint32_t count = bytesInCount();
  const char header[4] = {static_cast<char>(count & 0xFF), static_cast<char>(count >> 8 & 0xFF),
                          static_cast<char>(count >> 16 & 0xFF),
                          static_cast<char>(count >> 24 & 0xFF)};
  outFile->seekp(headerPos);
  outFile->write(header, sizeof header);
  outFile->seekp(end);
}

}  // namespace mrnx::lzss
