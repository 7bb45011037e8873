// StringCompressorX: compresses the strings of an STRCMPX subentry, each followed by its zero
// byte, in list order. The strings stay in the caller's RecordList until compress is done.
#ifndef MRNX_LZSS_STRING_COMPRESSOR_X_H_
#define MRNX_LZSS_STRING_COMPRESSOR_X_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "deffile/record_list.h"
#include "lzss/file_compressor_x.h"

namespace mrnx::lzss {

// One string of an STRCMPX subentry. `text` never contains a zero byte: its terminating zero
// is the separator the source delivers after it.
struct StringRecord : deffile::ListRecord<StringRecord> {
  std::string text;
};

class StringCompressorX : public FileCompressorX {
 public:
  // `first` is the first record of the list, or null for an empty list.
  StringCompressorX(std::ostream* outFile, const StringRecord* first);

  bool getByte(std::uint8_t& byte) override;
  bool atEnd() override;

 protected:
  std::size_t getBytes(std::uint8_t* dst, std::size_t max) override;

 private:
  // Steps to the next record after the zero byte of the current one has been delivered.
  void nextRecord();

  const StringRecord* currentRecord;
  const char* currentChar;  // null once every string has been delivered
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_STRING_COMPRESSOR_X_H_
