// The two block writers: straight into the data file, or through the block compressor.
#include "driver/block_writer.h"

#include "driver/pass_two_context.h"
#include "lzss/block_compressor_x.h"

namespace mrnx::driver {
namespace {

class DirectBlockWriter final : public BlockWriter {
 public:
  explicit DirectBlockWriter(std::ostream& data) : data_(data) {}
  bool appendByte(std::uint8_t value) override {
    data_.rdbuf()->sputc(static_cast<char>(value));
    return true;
  }
  bool appendWord(std::uint16_t value) override {
    writeLe16(data_, value);
    return true;
  }
  bool appendLong(std::uint32_t value) override {
    writeLe32(data_, value);
    return true;
  }

 private:
  std::ostream& data_;
};

// Collects the block and compresses it into the data file when the body closes it; the
// compressor reserves the uncompressed length in front of the stream when it is made.
class CompressingBlockWriter final : public BlockWriter {
 public:
  explicit CompressingBlockWriter(std::ostream& data) : compressor_(&data) {}
  bool appendByte(std::uint8_t value) override { return compressor_.appendByte(value); }
  bool appendWord(std::uint16_t value) override { return compressor_.appendWord(value); }
  bool appendLong(std::uint32_t value) override { return compressor_.appendLong(value); }
  void close() override { compressor_.compress(); }

 private:
  lzss::BlockCompressorX compressor_;
};

}  // namespace

std::unique_ptr<BlockWriter> makeBlockWriter(std::ostream& data, SubentryType type) {
  if (type == SubentryType::kRawDataCompX || type == SubentryType::kFormattedCompX) {
    return std::make_unique<CompressingBlockWriter>(data);
  }
  return std::make_unique<DirectBlockWriter>(data);
}

}  // namespace mrnx::driver
