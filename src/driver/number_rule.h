// The number rules of definition files. Values on DB, DW, DD, DDU and DATA lines are read in
// base 16 after a 0x prefix and in base 10 otherwise, as strtol/strtoul with 32-bit longs read
// them; VERSION and DEFINE values are decimal only, as atoi/atol read them. No rule ever
// reports an error: text that is not a number reads as 0 or as its leading number.
#ifndef MRNX_DRIVER_NUMBER_RULE_H_
#define MRNX_DRIVER_NUMBER_RULE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The same two rules for a token given by its text, which holds no zero byte and is at most a
// definition line long. The forms most tokens take (up to nine decimal digits, with or without
// a minus sign, and 0x with up to seven hexadecimal digits) are read here at once; any other
// text goes through the rule above.
std::uint32_t parseNumberSlowly(std::string_view token, bool isUnsigned);
std::int32_t parseDecimalSlowly(std::string_view text);

// Reads `digits` as a decimal number into *value when it is one to nine digits and nothing else.
inline bool shortDecimal(const char* digits, std::size_t size, std::uint32_t* value) {
  if (size == 0 || size > 9) return false;
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const auto d = static_cast<std::uint32_t>(static_cast<unsigned char>(digits[i]) - '0');
    if (d > 9) return false;
    v = v * 10 + d;
  }
  *value = v;
  return true;
}

inline std::uint32_t parseNumber(std::string_view token, bool isUnsigned) {
  const char* p = token.data();
  const std::size_t size = token.size();
  std::uint32_t value;
  if (size > 0 && p[0] == '-') {
    if (shortDecimal(p + 1, size - 1, &value)) return 0u - value;
  } else if (shortDecimal(p, size, &value)) {
    return value;
  } else if (size >= 3 && size <= 9 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    value = 0;
    std::size_t i = 2;
    for (int d; i < size && (d = digitValue(p[i])) < 16; ++i) value = value * 16 + std::uint32_t(d);
    if (i == size) return value;
  }
  return parseNumberSlowly(token, isUnsigned);
}

inline std::int32_t parseDecimal(std::string_view text) {
  std::uint32_t value;
  if (!text.empty() && text[0] == '-') {
    if (shortDecimal(text.data() + 1, text.size() - 1, &value)) {
      return static_cast<std::int32_t>(0u - value);
    }
  } else if (shortDecimal(text.data(), text.size(), &value)) {
    return static_cast<std::int32_t>(value);
  }
  return parseDecimalSlowly(text);
}

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_NUMBER_RULE_H_
