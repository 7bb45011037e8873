// What the checker asks of a value token beside the compiler's number rule: whether its value
// fits the field it fills, and whether a decimal-only value is what it seems. plainlyFits()
// tells the common case at once; warnsNothing() is the whole rule it must agree with. Used by
// the value watch and the checker's sink.
#ifndef MRNX_CHECK_VALUE_RULES_H_
#define MRNX_CHECK_VALUE_RULES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "check/warnings.h"
#include "driver/diagnostics.h"
#include "driver/number_rule.h"

namespace mrnx::check {

// Whether the exact value `exact` fits `field` (as a signed or an unsigned value).
constexpr bool fits(std::int64_t exact, driver::ValueField field) {
  switch (field) {
    case driver::ValueField::kByte: return exact >= -128 && exact <= 255;
    case driver::ValueField::kWord: return exact >= -32768 && exact <= 65535;
    case driver::ValueField::kLong: return exact >= -2147483648LL && exact <= 2147483647LL;
    case driver::ValueField::kUnsignedLong: return exact >= -4294967295LL && exact <= 4294967295LL;
  }
  return true;
}

// The exact value the number rule read, before it is cut to 32 bits.
inline std::int64_t exactOf(const driver::NumberScan& scan) {
  const auto magnitude = static_cast<std::int64_t>(scan.magnitude);
  return scan.negative ? -magnitude : magnitude;
}

// Whether `token` reads wholly as a number that fits `field`: the value watch warns about
// every other token.
bool warnsNothing(const char* token, driver::ValueField field);

// The same for the forms most value tokens take (up to nine decimal digits after an optional
// minus sign, or 0x and up to seven hexadecimal digits), told without the whole number rule.
// False for every other form, which warnsNothing() then decides.
inline bool plainlyFits(std::string_view token, driver::ValueField field) {
  const char* const p = token.data();
  const std::size_t n = token.size();
  std::int64_t value = 0;
  if (n > 2 && p[0] == '0' && (p[1] | 0x20) == 'x') {
    if (n > 9) return false;
    for (std::size_t i = 2; i < n; ++i) {
      const int d = driver::digitValue(p[i]);
      if (d >= 16) return false;
      value = value * 16 + d;
    }
    return fits(value, field);
  }
  const std::size_t first = n > 0 && p[0] == '-' ? 1 : 0;
  if (n == first || n - first > 9) return false;
  for (std::size_t i = first; i < n; ++i) {
    const unsigned d = static_cast<unsigned char>(p[i]) - unsigned('0');
    if (d > 9) return false;
    value = value * 10 + d;
  }
  return fits(first == 1 ? -value : value, field);
}
inline bool plainlyFits(const char* token, driver::ValueField field) {
  return plainlyFits(std::string_view(token), field);
}

// Whether `value` is a decimal number that plainly fits 32 bits (an optional minus sign and
// up to nine digits), so that decimalWarning() raises nothing for it.
bool plainlyDecimal(std::string_view value);

// The warning the value watch raises for `token` filling `field`, if any: kNotANumber for a
// token that is not wholly a number, kOverflow for a number that does not fit.
std::optional<Warning> valueWarning(const char* token, driver::ValueField field);

// What the value watch says of `token`, which is not wholly a number: a token that starts
// with ';' gets the hint that comments are whole lines.
std::string notANumberMessage(const char* token);
// What it says of a value that does not fit `field`: `what` names it, `stored` is its value
// as read, whose low bytes the field keeps.
std::string overflowMessage(const std::string& what, driver::ValueField field,
                            std::uint32_t stored);

// A DEFINE or VERSION value, which is read as a decimal number only (`rule` says so in its
// words): false when it is one that fits 32 bits, else true with the warning it raises.
bool decimalWarning(const char* value, const char* rule, Warning* warning, std::string* message);

}  // namespace mrnx::check

#endif  // MRNX_CHECK_VALUE_RULES_H_
