// FileCompressorX: makes the data file the sink of the LZSS codec and frames the stream with
// its 4-byte uncompressed length. The compiler's compressed-subentry handlers use it through
// BlockCompressorX and StringCompressorX.
#ifndef MRNX_LZSS_FILE_COMPRESSOR_X_H_
#define MRNX_LZSS_FILE_COMPRESSOR_X_H_

#include <cstdint>
#include <ostream>

#include "lzss/compression_engine_x.h"

namespace mrnx::lzss {

class FileCompressorX : public CompressionEngineX {
 public:
  // Reserves the length header at the stream's current position by writing four zero bytes.
  // The stream is not owned; it must support tellp and seekp within what was written.
  explicit FileCompressorX(std::ostream* outFile);

  // Writes the byte to the data file; without a file the byte is discarded.
  void putByte(std::uint8_t byte) override;

  // Encodes the whole source behind the header, then writes bytesIn into the header and
  // leaves the stream positioned right behind the last stream byte. Called once. Stream
  // errors are left in the stream's state for the caller to check.
  void compress();

 protected:
  std::ostream* outFile;
  std::ostream::pos_type headerPos;
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_FILE_COMPRESSOR_X_H_
