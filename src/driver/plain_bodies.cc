// The plain bodies: STRING strings and RAWDATA values.
#include "driver/block_writer.h"
#include "driver/bodies.h"
#include "driver/number_rule.h"
#include "driver/string_lines.h"

namespace mrnx::driver {
namespace {

using deffile::Command;

// Strings go out back to back with no length or count, so the zero byte after each is the only
// boundary; an empty string leaves just that byte.
class PlainStringSink final : public StringSink {
 public:
  explicit PlainStringSink(std::ostream& data) : data_(data) {}
  void take(std::string_view text) override {
    writeBytes(data_, text.data(), text.size());
    data_.rdbuf()->sputc('\0');
  }

 private:
  std::ostream& data_;
};

}  // namespace

int outOfMemory(PassTwoContext& context) {
  (void)context.sink.fault(context.here(Fault::kOutOfMemory, -1));
  // The sink's answer is dropped because the exit code is the same whatever it returns.
  return kExitOutOfMemory;
}

int writeStringBody(PassTwoContext& context) {
  PlainStringSink sink(context.data);
  // Reads through ENDSUB, so the reader has passed the whole subentry on success.
  return readStringBody(context, sink, kInternalStringBody);
}

int writeRawDataBody(PassTwoContext& context, SubentryType type) {
  BlockWriter block(context.data, type);
  BodyReader& line = context.reader;
  while (line.nextBodyLine()) {
    const Command command = line.command();
    int width;
    bool isUnsigned = false;
    // DD sets only the width and relies on this default.
    ValueField field = ValueField::kLong;
    if (command == Command::kDb) {
      width = 1;
      field = ValueField::kByte;
    } else if (command == Command::kDw) {
      width = 2;
      field = ValueField::kWord;
    } else if (command == Command::kDd) {
      width = 4;
    } else if (command == Command::kDdu) {
      width = 4;
      isUnsigned = true;
      field = ValueField::kUnsignedLong;
    } else if (command == Command::kEndsub) {
      // Only ENDSUB closes the block; the error returns leave without this call.
      block.close();
      return kExitOk;
    } else {
      return context.internalError(kInternalRawDataBody);
    }
    // Values are cut to their low bytes without a range check.
    for (int i = 1; i < line.count(); ++i) {
      if (context.sink.observing()) context.sink.valueToken(line.line(), i, field);
      std::uint32_t value = parseNumber(line.token(i), isUnsigned);
      // The casts do the cutting: a parsed 300 (0x12C) on a DB line is stored as 0x2C, which is
      // 44.
      bool appended = width == 1   ? block.appendByte(std::uint8_t(value))
                      : width == 2 ? block.appendWord(std::uint16_t(value))
                                   : block.appendLong(value);
      if (!appended) return outOfMemory(context);
    }
  }
  // Reached when the lines run out before an ENDSUB.
  return context.endOfSubentryMissing();
}

}  // namespace mrnx::driver
