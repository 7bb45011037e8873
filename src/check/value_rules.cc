// Value tokens against their fields.
#include "check/value_rules.h"

#include "deffile/ascii.h"

namespace mrnx::check {

using driver::ValueField;

// The scan must find digits, stop at the token's NUL and give a value in range. The range test
// takes the exact value, since one already cut to 32 bits could seem to fit.
bool warnsNothing(const char* token, ValueField field) {
  const driver::NumberScan scan = driver::scanNumber(token, driver::numberBase(token));
  return scan.digits && *scan.end == '\0' && fits(exactOf(scan), field);
}

bool plainlyDecimal(std::string_view value) {
  const std::size_t first = !value.empty() && value[0] == '-' ? 1 : 0;
  // An empty value or a lone '-' has no digits. Nine digits reach at most 999999999, well inside
  // 32 bits, so no range test is needed; longer values return false even if they would fit.
  if (value.size() == first || value.size() - first > 9) return false;
  for (std::size_t i = first; i < value.size(); ++i) {
    if (!deffile::isDecimalDigit(value[i])) return false;
  }
  return true;
}

std::optional<Warning> valueWarning(const char* token, ValueField field) {
  if (plainlyFits(token, field)) return std::nullopt;
  const driver::NumberScan scan = driver::scanNumber(token, driver::numberBase(token));
  // Tested before the range, so a token with trailing text is reported as no number even if its
  // digits are also too large: "300x" for a byte gives kNotANumber, "300" gives kOverflow.
  if (!scan.digits || *scan.end != '\0') return Warning::kNotANumber;
  if (fits(exactOf(scan), field)) return std::nullopt;
  return Warning::kOverflow;
}

namespace {

const char* fieldName(ValueField field) {
  switch (field) {
    case ValueField::kByte: return "a byte";
    case ValueField::kWord: return "a 16-bit word";
    case ValueField::kLong: return "a signed 32-bit value";
    case ValueField::kUnsignedLong: return "an unsigned 32-bit value";
  }
  return "its field";
}

// The low bytes of the value: 300 is 0x12C, so a byte keeps 0x2C, which is 44.
std::uint32_t keptBytes(std::uint32_t value, ValueField field) {
  switch (field) {
    case ValueField::kByte: return value & 0xFF;
    case ValueField::kWord: return value & 0xFFFF;
    default: return value;
  }
}

}  // namespace

std::string notANumberMessage(const char* token) {
  // Tested before the scan, so that such a token gets this hint and not the general text.
  if (token[0] == ';') {
    return "';' starts no comment here: comments are whole lines, so this token and the ones "
           "after it are read as numbers";
  }
  const driver::NumberScan scan = driver::scanNumber(token, driver::numberBase(token));
  if (!scan.digits) return "'" + std::string(token) + "' is not a number: it is stored as 0";
  // The part read is quoted as it is spelled in the token, from its start to where the scan
  // stopped.
  return "'" + std::string(token) + "' is read as " + std::string(token, scan.end) +
         ": the rest of the token is ignored";
}

// `what` goes in as given, so the caller adds any quotes. With "300", a byte field and 300 stored,
// the text is "300 does not fit in a byte: 44 is stored".
std::string overflowMessage(const std::string& what, ValueField field, std::uint32_t stored) {
  return what + " does not fit in " + fieldName(field) + ": " +
         std::to_string(keptBytes(stored, field)) + " is stored";
}

// When this returns false, `warning` and `message` are left untouched, so callers may read them
// only after true.
bool decimalWarning(const char* value, const char* rule, Warning* warning, std::string* message) {
  // The base is fixed at 10, so "0x10" stops at the 'x' and counts as no number, though a value
  // token may be hexadecimal.
  const driver::NumberScan scan = driver::scanNumber(value, 10);
  if (scan.digits && *scan.end == '\0' && fits(exactOf(scan), ValueField::kLong)) return false;
  const std::string quoted = "'" + std::string(value) + "'";
  if (!scan.digits || *scan.end != '\0') {
    // value[1] is read only after a '0', so never past the NUL. Only this case uses `rule`.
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
