// What the checker's sink watches in pass two: value tokens that are not numbers or do not
// fit their field, DEFINE names given twice or never used, empty subentries, strings with
// bytes outside an LZW kind's set, and include lines that are cut or split.
#include <cstring>

#include "check/check_sink.h"
#include "check/fault_messages.h"
#include "check/value_rules.h"
#include "deffile/ascii.h"
#include "driver/number_rule.h"
#include "lzw/char_class.h"

namespace mrnx::check {
namespace {

using driver::SubentryType;
using driver::ValueField;

// The seeding mode of an LZW kind, or -1 for every other kind.
int lzwMode(SubentryType kind) {
  if (kind < SubentryType::kStrCmp || kind > SubentryType::kStrCmpA) return -1;
  return static_cast<int>(kind) - static_cast<int>(SubentryType::kStrCmp);
}

const char* setName(int mode) {
  switch (mode) {
    case 1: return "capital letters, digits, '!', '#' and '_'";
    case 2: return "printable ASCII and the byte 0x01";
    case 3: return "letters";
    default: return "every byte";
  }
}

std::string shownChar(unsigned char c) {
  static const char kHex[] = "0123456789abcdef";
  if (c >= 0x20 && c < 0x7F && c != '\'' && c != '\\') return std::string("'") + char(c) + "'";
  return std::string("'\\x") + kHex[c >> 4] + kHex[c & 15] + "'";
}

}  // namespace

void CheckSink::warnOverflow(std::size_t kept, int i, ValueField field, std::uint32_t stored,
                             const std::string& what) {
  warnAtKept(Warning::kOverflow, kept, i, overflowMessage(what, field, stored));
}

void CheckSink::valueToken(std::size_t kept, int i, const char* token, ValueField field) {
  ++payloadItems_;
  const std::optional<Warning> warning = valueWarning(token, field);
  if (!warning) return;
  if (warning == Warning::kNotANumber) {
    if (kept == commentTrapLine_) return;
    if (token[0] == ';') commentTrapLine_ = kept;
    warnAtKept(Warning::kNotANumber, kept, i, notANumberMessage(token));
    return;
  }
  warnOverflow(kept, i, field, driver::parseNumber(token, field == ValueField::kUnsignedLong),
               token);
}

void CheckSink::defineUsed(std::size_t kept, int i, const char* name, std::int32_t value,
                           ValueField field) {
  ++payloadItems_;
  for (Define& d : defines_) {
    if (deffile::equalsIgnoreCase(d.name, name)) {
      d.used = true;
      break;
    }
  }
  if (fits(value, field)) return;
  warnOverflow(kept, i, field, static_cast<std::uint32_t>(value),
               "DEFINE '" + std::string(name) + "' (" + std::to_string(value) + ")");
}

void CheckSink::defineLine(std::size_t kept, const char* name, const char* value) {
  for (const Define& d : defines_) {
    if (deffile::equalsIgnoreCase(d.name, name)) {
      warnAtKept(Warning::kDuplicateDefine, kept, 1,
                 "DEFINE '" + std::string(name) + "' again: DATA lines use the first, at line ",
                 d.kept);
      break;
    }
  }
  defines_.push_back({name, kept, false});
  Warning warning;
  std::string message;
  if (decimalWarning(value, "DEFINE values are decimal", &warning, &message)) {
    warnAtKept(warning, kept, 2, std::move(message));
  }
}

void CheckSink::subentryOpened(const deffile::LinePreparer& line, SubentryType type) {
  subentryStarts_.push_back(kept_);
  if (type == SubentryType::kInvalid || settings_.compression || uncompressedNoted_) return;
  if (driver::subentryTypeFromKeyword(line.token(1), true) == type) return;
  uncompressedNoted_ = true;
  warnAt(Warning::kUncompressed, line, 1,
         "compression is off (-n): " + std::string(line.token(1)) +
             " and every other compressed kind are compiled as their plain kinds");
}

void CheckSink::bodyBegins(SubentryType kind, std::size_t kept) {
  kind_ = kind;
  subentryKept_ = kept;
  errorsAtBodyStart_ = errors_;
  charErrors_ = false;
  payloadItems_ = 0;
  defines_.clear();
}

void CheckSink::bodyEnds(std::uint32_t, std::size_t kept) {
  for (const Define& d : defines_) {
    if (!d.used) {
      warnAtKept(Warning::kUnusedDefine, d.kept, 1,
                 "DEFINE '" + std::string(d.name) + "' is not used by any DATA line");
    }
  }
  defines_.clear();
  // A body with faults of its own is empty, if at all, because of them.
  if (errors_ != errorsAtBodyStart_) return;
  // Nor is a body with a fault of pass one between its first and its last line.
  const std::size_t first = 2 * subentryKept_;
  const std::size_t last = kept > 0 ? 2 * kept : first;
  if (passOneFaults_.lower_bound(first) != passOneFaults_.upper_bound(last)) return;
  // Payloads made on worker threads are not in pass two's lengths: count what the body got.
  if (payloadItems_ == 0) {
    warnAtKept(Warning::kEmpty, subentryKept_, 0,
               "this " + std::string(kindName(kind_)) + " subentry holds nothing");
  }
}

void CheckSink::stringTaken(std::string_view text, const driver::StringOrigin& origin) {
  ++payloadItems_;
  const int mode = lzwMode(kind_);
  if (mode < 0) return;
  const std::uint8_t bit = lzw::classBitForMode(static_cast<std::uint16_t>(mode));
  const bool included = !origin.file.empty();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((lzw::charClass[c] & bit) != 0) continue;
    charErrors_ = true;
    const std::string file = included ? std::string(origin.file) : settings_.definitionName;
    const std::size_t at = diagnostics_.size();
    const bool goOn =
        addError(file, origin.line, origin.column + static_cast<int>(i), "not-compressible",
                 shownChar(c) + " is not in the character set of " + std::string(kindName(kind_)) +
                     " (" + setName(mode) + ")",
                 driver::exitCodeOf(driver::Fault::kCompressionError));
    // A byte of a STRING line is placed with its line, and by the escapes before it.
    if (!included && diagnostics_.size() > at) unplaced_.push_back({at, origin.kept, 1, i});
    if (!goOn) return;
  }
}

void CheckSink::includeRead(const driver::StringOrigin& origin, const char* piece,
                            std::size_t bytes) {
  const std::string file(origin.file);
  if (longPending_) {
    longPending_ = false;
    if (file == longFile_ && origin.line == longLine_) {
      addWarning(Warning::kLongIncludeLine, file, origin.line, 1,
                 bytes == 1 && piece[0] == '\n'
                     ? "this line has exactly 255 characters: an extra empty string follows it"
                     : "this line is longer than 255 characters: it becomes several strings");
      longLine_ = -origin.line;  // warned once for this line
    }
  }
  if (const void* nul = std::memchr(piece, '\0', bytes)) {
    const auto at = static_cast<const char*>(nul) - piece;
    addWarning(Warning::kNulByte, file, origin.line, origin.column + static_cast<int>(at),
               "a NUL byte cuts this string short here");
  }
  if (bytes == deffile::kIncludeBufferSize - 1 && piece[bytes - 1] != '\n' &&
      !(file == longFile_ && -origin.line == longLine_)) {
    longPending_ = true;
    longFile_ = file;
    longLine_ = origin.line;
  }
}

}  // namespace mrnx::check
