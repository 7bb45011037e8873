// The values of a DB, DW, DD or DDU line as most files write them: numbers a single blank
// apart, each up to nine decimal digits with or without a minus sign, or 0x and up to seven
// hexadecimal digits, and a LF end. They are read straight from the text into a payload, as
// the number rule reads those forms; any other line is left to the line scanner. Used by the
// compiler's one-pass route, on text at least kPlainReach bytes from its end.
#ifndef MRNX_DRIVER_COMMON_VALUES_H_
#define MRNX_DRIVER_COMMON_VALUES_H_

#include <cstddef>
#include <cstdint>

#include "datafile/byte_order.h"
#include "deffile/line_scanner.h"
#include "driver/number_rule.h"

namespace mrnx::driver {

// Reads a decimal number of the form the rules read at once, up to nine digits with or
// without a minus sign, from *p into *value, moving *p past it; false for any other text.
[[gnu::always_inline]] inline bool commonDecimal(const char** p, std::uint32_t* value) {
  const char* q = *p;
  const bool negative = *q == '-';
  q += negative;
  std::uint32_t v = 0;
  int digits = 0;
  for (std::uint32_t d; digits < 10 && (d = std::uint32_t(*q - '0')) < 10; ++q, ++digits) {
    v = v * 10 + d;
  }
  if (digits == 0 || digits > 9) return false;
  *value = negative ? 0u - v : v;
  *p = q;
  return true;
}

// Reads the values from `p`, just past the keyword's blank, as `width`-byte values (1, 2 or
// 4) into `out` (room for as many as the line holds). The end of the values written and, in
// *next, the start of the next line; null for a line of any other form, `out` then holding
// nothing of use.
template <int width>
[[gnu::always_inline]] inline char* commonValues(const char* p, char* out, const char** next) {
  const char* const limit = p + deffile::detail::kLongestLine - 4;  // past "DDU ": too long
  for (;;) {
    std::uint32_t value = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
      p += 2;
      int digits = 0;
      for (int d; digits < 8 && (d = digitValue(*p)) < 16; ++p, ++digits) {
        value = value * 16 + static_cast<std::uint32_t>(d);
      }
      if (digits == 0 || digits > 7) return nullptr;
    } else if (!commonDecimal(&p, &value)) {
      return nullptr;
    }
    if (p > limit) return nullptr;
    if constexpr (width == 1) {
      *out = static_cast<char>(value);
    } else if constexpr (width == 2) {
      datafile::encodeLe16(out, static_cast<std::uint16_t>(value));
    } else {
      datafile::encodeLe32(out, value);
    }
    out += width;
    if (*p == '\n') {
      *next = p + 1;
      return out;
    }
    if (*p != ' ') return nullptr;
    ++p;
  }
}

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_COMMON_VALUES_H_
