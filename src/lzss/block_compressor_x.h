// BlockCompressorX: compresses a block of bytes that the caller appends value by value, for
// the RAWDATACOMPX and FORMATTEDCOMPX subentries. The block grows geometrically, so appends
// take amortised constant time, and may hold up to 2^32 - 1 bytes.
#ifndef MRNX_LZSS_BLOCK_COMPRESSOR_X_H_
#define MRNX_LZSS_BLOCK_COMPRESSOR_X_H_

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "lzss/file_compressor_x.h"

namespace mrnx::lzss {

class BlockCompressorX : public FileCompressorX {
 public:
  explicit BlockCompressorX(std::ostream* outFile);
  ~BlockCompressorX() override;

  // Append 1, 2 or 4 bytes, least significant first. False when the heap cannot supply the
  // larger block or the block would pass 2^32 - 1 bytes; the block is then left unchanged.
  [[nodiscard]] bool appendByte(std::uint8_t value);
  [[nodiscard]] bool appendWord(std::uint16_t value);
  [[nodiscard]] bool appendLong(std::uint32_t value);

  bool getByte(std::uint8_t& byte) override;
  bool atEnd() override;

  std::uint32_t size() const { return blockSize; }
  const std::uint8_t* data() const { return block; }

 protected:
  std::size_t getBytes(std::uint8_t* dst, std::size_t max) override;

 private:
  // Makes room for `extra` more bytes; false leaves block and capacity as they were.
  bool reserve(std::size_t extra);
  bool append(std::uint32_t value, int bytes);

  std::uint8_t* block = nullptr;  // std::malloc'ed; null until the first append
  std::uint32_t readPos = 0;
  std::uint32_t blockSize = 0;
  std::size_t capacity = 0;
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_BLOCK_COMPRESSOR_X_H_
