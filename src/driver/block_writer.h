// BlockWriter: where the values of a byte block go. RAWDATA and FORMATTED bodies write their
// values straight into the data file; RAWDATACOMPX and FORMATTEDCOMPX bodies hand them to a
// block compressor, which reserves the uncompressed length when it is made and compresses the
// whole block when the body closes it. The writer lives on the body's stack, so the plain
// kinds allocate nothing per subentry.
#ifndef MRNX_DRIVER_BLOCK_WRITER_H_
#define MRNX_DRIVER_BLOCK_WRITER_H_

#include <cstdint>
#include <memory>
#include <ostream>

#include "driver/data_file_writes.h"
#include "driver/subentry_type.h"
#include "lzss/block_compressor_x.h"

namespace mrnx::driver {

class BlockWriter {
 public:
  // A writer for a body of `type`, made with the data file at the start of the payload.
  BlockWriter(std::ostream& data, SubentryType type) : data_(data) {
    if (type == SubentryType::kRawDataCompX || type == SubentryType::kFormattedCompX) {
      compressor_ = std::make_unique<lzss::BlockCompressorX>(&data);
    }
  }

  // Each appends its value least significant byte first; false when the block cannot grow.
  [[nodiscard]] bool appendByte(std::uint8_t value) {
    if (compressor_) return compressor_->appendByte(value);
    data_.rdbuf()->sputc(static_cast<char>(value));
    return true;
  }
  [[nodiscard]] bool appendWord(std::uint16_t value) {
    if (compressor_) return compressor_->appendWord(value);
    writeLe16(data_, value);
    return true;
  }
  [[nodiscard]] bool appendLong(std::uint32_t value) {
    if (compressor_) return compressor_->appendLong(value);
    writeLe32(data_, value);
    return true;
  }

  // Called at the body's ENDSUB: a compressing writer writes its stream here.
  void close() {
    if (compressor_) compressor_->compress();
  }

 private:
  std::ostream& data_;
  std::unique_ptr<lzss::BlockCompressorX> compressor_;  // only for the compressed kinds
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_BLOCK_WRITER_H_
