// CompressorSet: one StringCompressor per seeding mode, made for its mode's first subentry and
// restarted for every later one, and the small-input encoder, kept likewise, so that a
// subentry costs neither an allocation nor a fresh seeding. One set serves one thread: pass
// two's, or a compression worker's.
#ifndef MRNX_LZW_COMPRESSOR_SET_H_
#define MRNX_LZW_COMPRESSOR_SET_H_

#include <cstdint>
#include <memory>
#include <ostream>

#include "lzw/small_string_encoder.h"
#include "lzw/string_compressor.h"

namespace mrnx::lzw {

class CompressorSet {
 public:
  // The compressor for `mode`, started on `file` exactly as a newly built StringCompressor
  // would be. It stays this subentry's until the next start in the same seeding.
  StringCompressor& start(std::ostream* file, std::uint16_t mode);
  // The small-input encoder of this thread, made at the first call.
  SmallStringEncoder& smallEncoder() {
    if (small_ == nullptr) small_ = std::make_unique<SmallStringEncoder>();
    return *small_;
  }

 private:
  std::unique_ptr<StringCompressor> compressors_[4];  // by seeding: modes 0 to 3
  std::unique_ptr<SmallStringEncoder> small_;
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_COMPRESSOR_SET_H_
