// The strings that STRING and STRFILE lines yield. A STRING line yields its one token (the
// token {} is the empty string); a STRFILE line yields one string per 255-character read of
// the file it names, without the line end and a trailing 0x04 byte.
#ifndef MRNX_DRIVER_STRING_LINES_H_
#define MRNX_DRIVER_STRING_LINES_H_

#include <ostream>
#include <string_view>

#include "driver/body_reader.h"
#include "driver/pass_two_context.h"

namespace mrnx::driver {

// Receives each string, which never holds a zero byte.
class StringSink {
 public:
  virtual void take(std::string_view text) = 0;

 protected:
  ~StringSink() = default;
};

// The string that one read of an include file yields, and how many bytes of the piece it
// stands for (its length before {} becomes the empty string).
struct IncludeString {
  std::string_view text;
  std::size_t length;
};
// `piece` up to its first zero byte, without a last line end and then a last 0x04 byte; the
// text {} is the empty string.
IncludeString includeString(const char* piece);

// Hands each string of the STRING or STRFILE line that the context's reader holds to `sink`,
// in order. Returns kExitOk, or kExitCannotOpen after the fault when an include file cannot
// be read (kExitOk when the checker reads on past it).
[[nodiscard]] int forEachString(PassTwoContext& context, StringSink& sink);

// Reads a string body (STRING and STRFILE lines) up to and including its ENDSUB, handing every
// string to `sink`. Any other line is the Internal error numbered `internalError`.
[[nodiscard]] int readStringBody(PassTwoContext& context, StringSink& sink, int internalError);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_STRING_LINES_H_
