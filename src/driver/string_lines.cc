// STRING and STRFILE lines.
#include "driver/string_lines.h"

#include <cstring>
#include <string>

#include "deffile/line_reader.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/size_guard.h"
#include "driver/text_file_reader.h"

namespace mrnx::driver {
namespace {

constexpr char kEmptyStringToken[] = "{}";
constexpr char kEndOfTextByte = 0x04;

std::string_view emptyIfBraces(std::string_view text) {
  return text == kEmptyStringToken ? std::string_view() : text;
}

}  // namespace

int forEachString(const BodyReader& line, StringSink& sink, std::ostream& out) {
  if (line.command() != deffile::Command::kStrfile) {
    sink.take(emptyIfBraces(line.tokenText(1)));
    return kExitOk;
  }
  const char* name = line.token(1);
  TextFileReader reader;
  if (!reader.open(name)) {
    say(out, kCannotOpenInclude, name);
    return kExitCannotOpen;
  }
  char piece[deffile::kIncludeBufferSize];
  std::uint64_t fed = 0;
  while (reader.readLine(piece, sizeof piece) > 0) {
    // The piece ends at its first zero byte, as any text does.
    std::size_t length = std::strlen(piece);
    if (length > 0 && piece[length - 1] == '\n') --length;
    if (length > 0 && piece[length - 1] == kEndOfTextByte) --length;
    sink.take(emptyIfBraces(std::string_view(piece, length)));
    // Every string takes its bytes and a zero byte in the payload, compressed or not (as
    // its uncompressed length); past the limit the data file cannot be written, so a file
    // without end (a device, a pipe) stops here.
    fed += length + 1;
    if (fed > dataFileLimit() || limitPassed()) {
      noteLimitPassed();
      return kExitOutOfMemory;
    }
  }
  if (reader.failed()) {
    say(out, kCannotOpenInclude, name);
    return kExitCannotOpen;
  }
  return kExitOk;
}

int readStringBody(PassTwoContext& context, StringSink& sink, int internalError) {
  BodyReader& line = context.reader;
  while (line.nextBodyLine()) {
    const deffile::Command command = line.command();
    if (command == deffile::Command::kString || command == deffile::Command::kStrfile) {
      if (int rc = forEachString(line, sink, context.out); rc != kExitOk) return rc;
    } else if (command == deffile::Command::kEndsub) {
      return kExitOk;
    } else {
      return context.internalError(internalError);
    }
  }
  return context.endOfSubentryMissing();
}

}  // namespace mrnx::driver
