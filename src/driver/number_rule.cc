// Reading numbers from value tokens.
#include "driver/number_rule.h"

// The C conversions pass over the same six white-space bytes that separate tokens.
#include "deffile/ascii.h"

namespace mrnx::driver {
namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

std::uint32_t parseNumber(const char* token, bool isUnsigned) {
  const int base = (token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) ? 16 : 10;
  const char* p = token;
  while (deffile::isSeparator(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16) {
    p += 2;
  }
  // The magnitude, saturated just above 2^32 so that overflow stays visible.
  constexpr std::uint64_t kCap = std::uint64_t(1) << 33;
  std::uint64_t magnitude = 0;
  for (int d; (d = digitValue(*p)) < base; ++p) {
    magnitude = magnitude * base + d;
    if (magnitude > kCap) magnitude = kCap;
  }
  if (isUnsigned) {
    if (magnitude > 0xFFFFFFFFu) return 0xFFFFFFFFu;
    std::uint32_t value = static_cast<std::uint32_t>(magnitude);
    return negative ? 0u - value : value;
  }
  if (negative) {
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
