// CompressorSet: a compressor per seeding, built on first use and restarted afterwards.
#include "lzw/compressor_set.h"

namespace mrnx::lzw {

StringCompressor& CompressorSet::start(std::ostream* file, std::uint16_t mode) {
  // Every mode other than 1, 2 or 3 seeds like mode 0 and shares its compressor.
  std::unique_ptr<StringCompressor>& compressor = compressors_[mode <= 3 ? mode : 0];
  if (compressor == nullptr) {
    compressor = std::make_unique<StringCompressor>(file, mode);
  } else {
    compressor->restart(file, mode);
  }
  return *compressor;
}

}  // namespace mrnx::lzw
