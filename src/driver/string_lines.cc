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

IncludeString includeString(const char* piece) {
  std::size_t length = std::strlen(piece);
  if (length > 0 && piece[length - 1] == '\n') --length;
  if (length > 0 && piece[length - 1] == kEndOfTextByte) --length;
  return {emptyIfBraces(std::string_view(piece, length)), length};
}

int forEachString(PassTwoContext& context, StringSink& sink) {
  const BodyReader& line = context.reader;
  DiagnosticSink& watcher = context.sink;
  if (line.count() < 2) return kExitOk;  // refused by pass one: met by the checker alone
  if (line.command() != deffile::Command::kStrfile) {
    const std::string_view text = emptyIfBraces(line.tokenText(1));
    if (watcher.observing()) watcher.stringTaken(text, {{}, 0, 0, line.index()});
    sink.take(text);
    return kExitOk;
  }
  const char* name = line.token(1);
  TextFileReader reader;
  if (!reader.open(name)) return context.fail(Fault::kCannotOpenInclude, 1, name);
  char piece[deffile::kIncludeBufferSize];
  std::uint64_t fed = 0;
  StringOrigin origin{name, 1, 1};  // where the piece starts in the include file
  for (std::size_t n; (n = reader.readLine(piece, sizeof piece)) > 0;) {
    if (watcher.observing()) watcher.includeRead(origin, piece, n);
    // The piece ends at its first zero byte, as any text does.
    const auto [text, length] = includeString(piece);
    if (watcher.observing()) watcher.stringTaken(text, origin);
    sink.take(text);
    // Every string takes its bytes and a zero byte in the payload, compressed or not (as
    // its uncompressed length); past the limit the data file cannot be written, so a file
    // without end (a device, a pipe) stops here.
    fed += length + 1;
    if (fed > dataFileLimit() || limitPassed()) {
      noteLimitPassed();
      return kExitOutOfMemory;
    }
    if (piece[n - 1] == '\n') {
      ++origin.line;
      origin.column = 1;
    } else {
      origin.column += static_cast<int>(n);
    }
  }
  if (reader.failed()) return context.fail(Fault::kCannotOpenInclude, 1, name);
  return kExitOk;
}

int readStringBody(PassTwoContext& context, StringSink& sink, int internalError) {
  BodyReader& line = context.reader;
  while (line.nextBodyLine()) {
    const deffile::Command command = line.command();
    if (command == deffile::Command::kString || command == deffile::Command::kStrfile) {
      if (int rc = forEachString(context, sink); rc != kExitOk) return rc;
    } else if (command == deffile::Command::kEndsub) {
      return kExitOk;
    } else {
      return context.internalError(internalError);
    }
  }
  return context.endOfSubentryMissing();
}

}  // namespace mrnx::driver
