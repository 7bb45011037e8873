// BlockCompressorX: compresses a block of bytes that the caller appends value by value, for
// the RAWDATACOMPX and FORMATTEDCOMPX subentries. The block (a ByteBlock) grows
// geometrically, so appends take amortised constant time, and may hold up to 2^32 - 1 bytes.
#ifndef MRNX_LZSS_BLOCK_COMPRESSOR_X_H_
#define MRNX_LZSS_BLOCK_COMPRESSOR_X_H_

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "lzss/byte_block.h"
#include "lzss/file_compressor_x.h"

namespace mrnx::lzss {

class BlockCompressorX : public FileCompressorX {
 public:
  explicit BlockCompressorX(std::ostream* outFile);

  // Append 1, 2 or 4 bytes, least significant first. False when the heap cannot supply the
  // larger block or the block would pass 2^32 - 1 bytes; the block is then left unchanged.
  [[nodiscard]] bool appendByte(std::uint8_t value);
  [[nodiscard]] bool appendWord(std::uint16_t value);
  [[nodiscard]] bool appendLong(std::uint32_t value);

  bool getByte(std::uint8_t& byte) override;
  bool atEnd() override;

  std::uint32_t size() const { return block_.size(); }
  const std::uint8_t* data() const { return block_.data(); }

 protected:
  std::size_t getBytes(std::uint8_t* dst, std::size_t max) override;

 private:
  bool append(std::uint32_t value, int bytes);

  ByteBlock block_;
  std::uint32_t readPos_ = 0;
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_BLOCK_COMPRESSOR_X_H_
