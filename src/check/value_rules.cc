// Value tokens against their fields.
#include "check/value_rules.h"

#include "deffile/ascii.h"

namespace mrnx::check {

using driver::ValueField;

bool fits(std::int64_t exact, ValueField field) {
  switch (field) {
    case ValueField::kByte: return exact >= -128 && exact <= 255;
    case ValueField::kWord: return exact >= -32768 && exact <= 65535;
    case ValueField::kLong: return exact >= -2147483648LL && exact <= 2147483647LL;
    case ValueField::kUnsignedLong: return exact >= -4294967295LL && exact <= 4294967295LL;
  }
  return true;
}

bool warnsNothing(const char* token, ValueField field) {
  const driver::NumberScan scan = driver::scanNumber(token, driver::numberBase(token));
  return scan.digits && *scan.end == '\0' && fits(exactOf(scan), field);
}

bool plainlyFits(const char* token, ValueField field) {
  const char* p = token;
  std::int64_t value = 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    for (int d; p - token < 9 && (d = driver::digitValue(*p)) < 16; ++p) value = value * 16 + d;
    if (p == token + 2) return false;
  } else {
    const bool negative = *p == '-';
    p += negative ? 1 : 0;
    const char* first = p;
    for (; p - first < 9 && deffile::isDecimalDigit(*p); ++p) value = value * 10 + (*p - '0');
    if (p == first) return false;
    if (negative) value = -value;
  }
  return *p == '\0' && fits(value, field);
}

bool decimalWarning(const char* value, const char* rule, Warning* warning, std::string* message) {
  const driver::NumberScan scan = driver::scanNumber(value, 10);
  if (scan.digits && *scan.end == '\0' && fits(exactOf(scan), ValueField::kLong)) return false;
  const std::string quoted = "'" + std::string(value) + "'";
  if (!scan.digits || *scan.end != '\0') {
    const bool hex = value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    *warning = Warning::kNotANumber;
    *message = hex ? std::string(rule) + ": " + quoted + " is read as 0"
                   : quoted + " is read as " + std::to_string(driver::parseDecimal(value));
    return true;
  }
  *warning = Warning::kOverflow;
  *message = quoted + " does not fit in 32 bits: it wraps to " +
             std::to_string(driver::parseDecimal(value));
  return true;
}

}  // namespace mrnx::check
