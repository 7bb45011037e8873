// The number rules of definition files. Values on DB, DW, DD, DDU and DATA lines are read in
// base 16 after a 0x prefix and in base 10 otherwise, as strtol/strtoul with 32-bit longs read
// them; VERSION and DEFINE values are decimal only, as atoi/atol read them. No rule ever
// reports an error: text that is not a number reads as 0 or as its leading number.
#ifndef MRNX_DRIVER_NUMBER_RULE_H_
#define MRNX_DRIVER_NUMBER_RULE_H_

#include <cstdint>

#include "deffile/ascii.h"

namespace mrnx::driver {

// What the number rule reads of a token: where it stopped, the sign and the magnitude of the
// digits, saturated just above 2^32 so that overflow stays visible. parseNumber is built on
// it, and the checker uses it to tell whole numbers from text that reads as 0.
struct NumberScan {
  const char* end;  // the first character not read
  bool negative;
  bool digits;  // whether any digit was read
  std::uint64_t magnitude;
};

constexpr int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// The base of a value token: 16 after a 0x or 0X prefix, else 10.
constexpr int numberBase(const char* token) {
  return (token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) ? 16 : 10;
}

// Reads as strtol and strtoul do: white space, one optional sign, in base 16 an optional 0x
// prefix, then the digits of the base up to the first other character.
inline NumberScan scanNumber(const char* token, int base) {
  const char* p = token;
  while (deffile::isSeparator(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2]) < 16) {
    p += 2;
  }
  constexpr std::uint64_t kCap = std::uint64_t(1) << 33;
  const char* first = p;
  std::uint64_t magnitude = 0;
  for (int d; (d = digitValue(*p)) < base; ++p) {
    magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    if (magnitude > kCap) magnitude = kCap;
  }
  return NumberScan{p, negative, p != first, magnitude};
}

// A value token. Signed: out-of-range values clamp to -2147483648 or 2147483647. Unsigned:
// digits beyond 32 bits give 4294967295, and a leading '-' negates modulo 2^32.
std::uint32_t parseNumber(const char* token, bool isUnsigned);

// A decimal number: white space, one optional sign, digits; wraps modulo 2^32.
std::int32_t parseDecimal(const char* text);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_NUMBER_RULE_H_
