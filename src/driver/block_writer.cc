// The two block writers: straight into the data file, or through the block compressor.
#include "driver/block_writer.h"

#include "driver/pass_two_context.h"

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

}  // namespace

std::unique_ptr<BlockWriter> makeBlockWriter(std::ostream& data, SubentryType type) {
  (void)type;
  return std::make_unique<DirectBlockWriter>(data);
}

}  // namespace mrnx::driver
