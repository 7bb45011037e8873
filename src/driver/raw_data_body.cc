// The byte-block bodies of RAWDATA and RAWDATACOMPX: the values of DB, DW, DD and DDU lines,
// written straight into the data file or compressed at ENDSUB, as the block writer of the
// kind does it.
#include "driver/block_writer.h"
#include "driver/bodies.h"
#include "driver/number_rule.h"

namespace mrnx::driver {
namespace {

using deffile::Command;

}  // namespace

int writeRawDataBody(PassTwoContext& context, SubentryType type) {
  BlockWriter block(context, type);
  BodyReader& line = context.reader;
  while (line.nextBodyLine()) {
    const Command command = line.command();
    int width;
    bool isUnsigned = false;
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
      block.close();
      return kExitOk;
    } else {
      return context.internalError(kInternalRawDataBody);
    }
    // Values are cut to their low bytes without a range check.
    for (int i = 1; i < line.count(); ++i) {
      if (context.sink.observing()) context.sink.valueToken(line.index(), i, line.token(i), field);
      std::uint32_t value = parseNumber(line.token(i), isUnsigned);
      bool appended = width == 1   ? block.appendByte(std::uint8_t(value))
                      : width == 2 ? block.appendWord(std::uint16_t(value))
                                   : block.appendLong(value);
      if (!appended) return context.outOfMemory();
    }
  }
  return context.endOfSubentryMissing();
}

}  // namespace mrnx::driver
