// BlockWriter: where the values of a byte block go. RAWDATA and FORMATTED bodies write their
// values straight into the data file; RAWDATACOMPX and FORMATTEDCOMPX bodies hand them to a
// block compressor, which reserves the uncompressed length when it is made and compresses the
// whole block when the body closes it, or, when payloads are made on worker threads, gathers
// the block for a worker. The writer lives on the body's stack, so the plain kinds allocate
// nothing per subentry.
#ifndef MRNX_DRIVER_BLOCK_WRITER_H_
#define MRNX_DRIVER_BLOCK_WRITER_H_

#include <cstdint>
#include <memory>
#include <ostream>

#include "driver/data_file_writes.h"
#include "driver/deferred_payloads.h"
#include "driver/pass_two_context.h"
#include "driver/subentry_type.h"
#include "lzss/block_compressor_x.h"

namespace mrnx::driver {

class BlockWriter {
 public:
  // A writer for a body of `type` in pass two's `context`, made with the data file at the
  // start of the payload.
  BlockWriter(PassTwoContext& context, SubentryType type) : data_(context.data) {
    if (type == SubentryType::kRawDataCompX || type == SubentryType::kFormattedCompX) {
      if (context.deferred != nullptr) {
        deferred_ = context.deferred;
      } else {
        compressor_ = std::make_unique<lzss::BlockCompressorX>(&context.stream);
      }
    }
  }

  // Each appends its value least significant byte first; false when the block cannot grow.
  [[nodiscard]] bool appendByte(std::uint8_t value) {
    if (deferred_ != nullptr) return gather(value, 1);
    if (compressor_) return compressor_->appendByte(value);
    writeByte(data_, value);
    return true;
  }
  [[nodiscard]] bool appendWord(std::uint16_t value) {
    if (deferred_ != nullptr) return gather(value, 2);
    if (compressor_) return compressor_->appendWord(value);
    writeLe16(data_, value);
    return true;
  }
  [[nodiscard]] bool appendLong(std::uint32_t value) {
    if (deferred_ != nullptr) return gather(value, 4);
    if (compressor_) return compressor_->appendLong(value);
    writeLe32(data_, value);
    return true;
  }

  // Called at the body's ENDSUB: a compressing writer writes its stream here, a gathering one
  // hands its block to the workers.
  void close() {
    if (deferred_ != nullptr) {
      deferred_->submit(PayloadEngine::kLzss, 0, writePosition(data_));
    } else if (compressor_) {
      compressor_->compress();
    }
  }

 private:
  // The block compressor's limit holds for a gathered block too.
  static constexpr std::size_t kMaxBlock = 0xFFFFFFFFu;

  bool gather(std::uint32_t value, int bytes) {
    if (deferred_->inputSize() + static_cast<std::size_t>(bytes) > kMaxBlock) return false;
    OutputBlock& input = deferred_->input();
    char* at = input.room(4);
    for (int k = 0; k < bytes; ++k) at[k] = static_cast<char>(value >> (8 * k));
    input.used(at + bytes);
    return true;
  }

  MemoryBuffer& data_;
  std::unique_ptr<lzss::BlockCompressorX> compressor_;  // the compressed kinds, in line
  DeferredPayloads* deferred_ = nullptr;                // the compressed kinds, on workers
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_BLOCK_WRITER_H_
