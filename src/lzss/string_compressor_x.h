// StringCompressorX: compresses the strings of an STRCMPX subentry, each followed by its zero
// byte, in the order they were added. The strings are kept as one block of bytes, the zero
// bytes included, so a subentry costs little more memory than its text.
#ifndef MRNX_LZSS_STRING_COMPRESSOR_X_H_
#define MRNX_LZSS_STRING_COMPRESSOR_X_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "deffile/record_list.h"
#include "lzss/byte_block.h"
#include "lzss/file_compressor_x.h"

namespace mrnx::lzss {

// One string of an STRCMPX subentry in a list. `text` never contains a zero byte: its
// terminating zero is the separator the source delivers after it.
struct StringRecord : deffile::ListRecord<StringRecord> {
  std::string text;
};

class StringCompressorX : public FileCompressorX {
 public:
  // Reserves the length header; the strings are added with appendString.
  explicit StringCompressorX(std::ostream* outFile);
  // The same with the strings of a list already added; `first` is its first record, or null
  // for an empty list.
  StringCompressorX(std::ostream* outFile, const StringRecord* first);

  // Adds `text`, which holds no zero byte, and its zero byte. An exhausted heap surfaces as
  // std::bad_alloc, as it does for a record list, and the entry point reports it.
  void appendString(std::string_view text);

  bool getByte(std::uint8_t& byte) override;
  bool atEnd() override;

 protected:
  std::size_t getBytes(std::uint8_t* dst, std::size_t max) override;

 private:
  ByteBlock strings_;
  std::uint32_t readPos_ = 0;
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_STRING_COMPRESSOR_X_H_
