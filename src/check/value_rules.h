// What the checker asks of a value token beside the compiler's number rule: whether its value
// fits the field it fills, and whether a decimal-only value is what it seems. plainlyFits()
// tells the common case at once; warnsNothing() is the whole rule it must agree with. Used by
// the value watch and the checker's sink.
#ifndef MRNX_CHECK_VALUE_RULES_H_
#define MRNX_CHECK_VALUE_RULES_H_

#include <cstdint>
#include <string>

#include "check/warnings.h"
#include "driver/diagnostics.h"
#include "driver/number_rule.h"

namespace mrnx::check {

// Whether the exact value `exact` fits `field` (as a signed or an unsigned value).
bool fits(std::int64_t exact, driver::ValueField field);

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
bool plainlyFits(const char* token, driver::ValueField field);

// A DEFINE or VERSION value, which is read as a decimal number only (`rule` says so in its
// words): false when it is one that fits 32 bits, else true with the warning it raises.
bool decimalWarning(const char* value, const char* rule, Warning* warning, std::string* message);

}  // namespace mrnx::check

#endif  // MRNX_CHECK_VALUE_RULES_H_
