// StringCompressor: the LZW engine of the compiler. It reserves the 4-byte byte count in the
// data file, streams the codes of every string fed to it straight into the file, and at the
// end writes the last code and back-patches the count. Used by the LZW string body handler.
#ifndef MRNX_LZW_STRING_COMPRESSOR_H_
#define MRNX_LZW_STRING_COMPRESSOR_H_

#include <cstdint>
#include <ostream>
#include <span>
#include <streambuf>
#include <string_view>

#include "lzw/compression_engine.h"

namespace mrnx::lzw {

class StringCompressor : public CompressionEngine {
 public:
  // Takes the file's position as startPos and reserves the count by writing four zero
  // bytes. `file` may be null: then code bytes are dropped and only the count is kept. The
  // file is not owned; stream errors are left for its owner to check.
  StringCompressor(std::ostream* file, std::uint16_t mode);

  // Makes this compressor what the constructor would make of `file` and `mode`, keeping its
  // storage; in the mode of the last use it undoes only what that use learned.
  void restart(std::ostream* file, std::uint16_t mode);

  // Feeds the bytes of `text` and then one zero byte; `text` holds no zero byte.
  void encodeString(std::string_view text);
  // Feeds strings that are each followed by their zero byte, back to back: the same as
  // encodeString for each of them.
  void encodeStrings(std::span<const std::uint8_t> bytes);

  // Bytes fed so far, zero bytes included.
  std::uint32_t byteCount() const { return byteCount_; }

  // Closes the stream: when a byte was fed, writes the current match with the final flush;
  // then writes the count at startPos and returns to the end. Call once, with status() 0.
  void finish();

 protected:
  std::uint8_t getByte() override { return 0; }
  void putByte(std::uint8_t b) override;
  void putBytes(const std::uint8_t* bytes, std::size_t count) override;

 private:
  void reserveCount();

  std::streambuf* file_;  // the output file's buffer
  std::streampos startPos_;
  std::uint32_t byteCount_ = 0;
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_STRING_COMPRESSOR_H_
