// Reading numbers from value tokens.
#include "driver/number_rule.h"

// The C conversions pass over the same six white-space bytes that separate tokens.
#include "deffile/ascii.h"

namespace mrnx::driver {

std::uint32_t parseNumber(const char* token, bool isUnsigned) {
  const NumberScan scan = scanNumber(token, numberBase(token));
  const std::uint64_t magnitude = scan.magnitude;
  if (isUnsigned) {
    if (magnitude > 0xFFFFFFFFu) return 0xFFFFFFFFu;
    std::uint32_t value = static_cast<std::uint32_t>(magnitude);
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
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + std::uint32_t(*p - '0');
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

}  // namespace mrnx::driver
