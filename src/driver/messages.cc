// Formatting of the messages of mrnxc.
#include "driver/messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace mrnx::driver {

// Formats into a 256-byte stack buffer first and formats again into a heap string only when the
// text does not fit; a formatting error prints nothing.
void say(std::ostream& out, const char* format, ...) {
  char small[256];
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  // The first vsnprintf uses up args, so a second formatting needs its own copy.
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.write(small, n);
  } else {
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, again);
    out.write(big.data(), n);
  }
  va_end(again);
}

}  // namespace mrnx::driver
