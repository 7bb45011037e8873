// Reading numbers from value tokens.
#include "driver/number_rule.h"

#include <cstring>

// The C conversions pass over the same six white-space bytes that separate tokens.
#include "deffile/ascii.h"
#include "deffile/line_reader.h"

namespace mrnx::driver {

// Turns tokens into 32-bit values under two rules: parseNumber clamps, testing the 64-bit
// magnitude from scanNumber, while parseDecimal wraps. The Slowly variants serve text that the
// header's quick readers decline. They copy it into a local NUL-terminated buffer and apply the
// same two rules.
std::uint32_t parseNumber(const char* token, bool isUnsigned) {
  const NumberScan scan = scanNumber(token, numberBase(token));
  const std::uint64_t magnitude = scan.magnitude;
  if (isUnsigned) {
    if (magnitude > 0xFFFFFFFFu) return 0xFFFFFFFFu;
    std::uint32_t value = static_cast<std::uint32_t>(magnitude);
    // Unsigned negation wraps, so "-1" gives 0xFFFFFFFF.
    return scan.negative ? 0u - value : value;
  }
  if (scan.negative) {
    if (magnitude >= 0x80000000u) return 0x80000000u;
    return 0u - static_cast<std::uint32_t>(magnitude);
  }
  if (magnitude > 0x7FFFFFFFu) return 0x7FFFFFFFu;
  return static_cast<std::uint32_t>(magnitude);
}

std::int32_t parseDecimal(const char* text) {
  const char* p = text;
  while (deffile::isSeparator(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  std::uint32_t value = 0;
  // Unsigned arithmetic makes overflow well defined: 4294967297 wraps to 1.
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + std::uint32_t(*p - '0');
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

namespace {

// `text` as a NUL-terminated token in `buffer`, cut to the buffer's size.
template <std::size_t kSize>
const char* terminated(std::string_view text, char (&buffer)[kSize]) {
  // At most kSize - 1 characters are kept, which leaves room for the terminating zero.
  const std::size_t size = text.size() < kSize ? text.size() : kSize - 1;
  std::memcpy(buffer, text.data(), size);
  buffer[size] = '\0';
  return buffer;
}

}  // namespace

std::uint32_t parseNumberSlowly(std::string_view token, bool isUnsigned) {
  char buffer[deffile::kLineBufferSize];
  // The const char* argument selects the overload above; a string_view would select the header's
  // quick reader, which calls back here.
  return parseNumber(terminated(token, buffer), isUnsigned);
}

std::int32_t parseDecimalSlowly(std::string_view text) {
  char buffer[deffile::kLineBufferSize];
  return parseDecimal(terminated(text, buffer));
}

}  // namespace mrnx::driver
