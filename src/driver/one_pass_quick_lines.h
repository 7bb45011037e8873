// The quick reading of the common lines on mrnxc's one-pass route: the lines most files write
// in the usual form (capitals, single blanks, an LF ending) read straight from the text, with
// no tokens, under the rules the general handlers apply to them. Included by one_pass.cc alone.
#ifndef MRNX_DRIVER_ONE_PASS_QUICK_LINES_H_
#define MRNX_DRIVER_ONE_PASS_QUICK_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "deffile/ascii.h"
#include "deffile/common_lines.h"
#include "driver/common_values.h"
#include "driver/field_type.h"
#include "driver/line_rules.h"
#include "driver/number_rule.h"
#include "driver/one_pass_route.h"
#include "driver/subentry_type.h"

namespace mrnx::driver::route {

// The common lines, under the rules handleLine() applies to them: a line those rules refuse
// is declined too, for handleLine() to refuse it.
inline OnePass::Quick OnePass::commonLine() {
  using deffile::firstBytes;
  using deffile::textWord;
  const char* const p = lines_.position();
  // The words are matched and the numbers read in little-endian order; the line lies at
  // least kPlainReach bytes before the end of the text.
  if (!deffile::kWordScan) return Quick::kDeclined;
  const std::uint64_t word = deffile::detail::wordAt(p);
  const char* next;
  bool done = true;
  // By the first letter, then by the words.
  switch (p[0]) {
    case 'E': {
      const deffile::BareLine bare = deffile::bareLine(word);
      next = p + bare.size;
      if (bare.command == Command::kEntry) {
        if (subentryOpen_) return Quick::kDeclined;
        done = openEntry();
      } else if (bare.command == Command::kEndsub) {
        if (!subentryOpen_) return Quick::kDeclined;
        done = endSubentry();
      } else if (bare.command == Command::kEndent) {
        if (subentryOpen_ || !entryOpen_) return Quick::kDeclined;
        entryOpen_ = false;
      } else {
        return Quick::kDeclined;
      }
      break;
    }
    case 'S':
      if (word == textWord("SUBENTRY") && p[8] == ' ') {
        const std::size_t size = deffile::subentryKind(p + 9);
        if (size == 0 || !entryOpen_ || subentryOpen_) return Quick::kDeclined;
        next = p + 9 + size + 1;
        // The plain kinds in capitals at once, any other by its keyword.
        const std::uint64_t kind = deffile::detail::wordAt(p + 9);
        SubentryType type;
        if (size == 6 && firstBytes(kind, 6) == textWord("STRING")) {
          type = SubentryType::kString;
        } else if (size == 7 && firstBytes(kind, 7) == textWord("RAWDATA")) {
          type = SubentryType::kRawData;
        } else if (size == 9 && kind == textWord("FORMATTE") && p[17] == 'D') {
          type = SubentryType::kFormatted;
        } else {
          type = subentryTypeFromKeyword(std::string_view(p + 9, size), compression_);
        }
        done = openSubentry(type);
      } else if (word == textWord("STRING \"") || word == textWord("STRING {")) {
        if (!subentryOpen_ || !holdsStrings(type_) || blocks_.size() > limit_ ||
            body_->size() > limit_) {
          return Quick::kDeclined;
        }
        std::string_view text;
        if (p[7] == '{') {
          if (p[8] != '}' || p[9] != '\n') return Quick::kDeclined;
          next = p + 10;
          text = "{}";
        } else if (!deffile::quotedString(p + 8, &text, &next)) {
          return Quick::kDeclined;
        }
        done = string(text);
      } else {
        return Quick::kDeclined;
      }
      break;
    case 'D':
      switch (firstBytes(word, 3)) {
        case textWord("DB "): return commonValues<1>(p + 3);
        case textWord("DW "): return commonValues<2>(p + 3);
        case textWord("DD "): return commonValues<4>(p + 3);
        case textWord("DDU"): return p[3] == ' ' ? commonValues<4>(p + 4) : Quick::kDeclined;
        default: break;
      }
      if (firstBytes(word, 5) == textWord("DATA ")) {
        if (commonRecord(p + 5, &next) == Quick::kDeclined) return Quick::kDeclined;
      } else if (firstBytes(word, 7) == textWord("DEFINE ")) {
        if (commonDefine(p + 7, &next) == Quick::kDeclined) return Quick::kDeclined;
      } else {
        return Quick::kDeclined;
      }
      break;
    case 'F':
      if (firstBytes(word, 7) != textWord("FORMAT ") ||
          commonFormat(p + 7, &next) == Quick::kDeclined) {
        return Quick::kDeclined;
      }
      break;
    default: return Quick::kDeclined;
  }
  if (!done) return Quick::kFailed;
  lines_.moveTo(next);
  return Quick::kTaken;
}

template <int width>
inline OnePass::Quick OnePass::commonValues(const char* values) {
  if (!subentryOpen_ || !holdsRawData(type_) || blocks_.size() > limit_ || body_->size() > limit_) {
    return Quick::kDeclined;
  }
  const char* next;
  char* const end = driver::commonValues<width>(values, body_->room(kLineRoom), &next);
  if (end == nullptr) return Quick::kDeclined;
  body_->used(end);
  lines_.moveTo(next);
  return Quick::kTaken;
}

// The fields of a FORMAT line, each a plain token a single blank from the next. A second
// FORMAT, which format() refuses, is declined before anything changes.
inline OnePass::Quick OnePass::commonFormat(const char* fields, const char** next) {
  if (!subentryOpen_ || !holdsRecords(type_) || blocks_.size() > limit_ || body_->size() > limit_ ||
      formatCount_ != 0) {
    return Quick::kDeclined;
  }
  const char* const line = fields - 7;
  fields_.clear();  // format() clears them again if the line is declined
  for (const char* p = fields;;) {
    const std::size_t size = deffile::plainToken(p);
    FieldType type;
    if (size == 0 || !fieldTypeFromKeyword(std::string_view(p, size), &type)) {
      return Quick::kDeclined;
    }
    fields_.add(type);
    p += size;
    if (p - line > static_cast<std::ptrdiff_t>(deffile::detail::kLongestLine)) {
      return Quick::kDeclined;
    }
    if (*p == '\n') {
      *next = p + 1;
      break;
    }
    if (*p++ != ' ') return Quick::kDeclined;
  }
  formatCount_ = 1;
  return Quick::kTaken;
}

// A DEFINE line's name, a plain token, and its value, a decimal number.
inline OnePass::Quick OnePass::commonDefine(const char* name, const char** next) {
  if (!subentryOpen_ || !holdsRecords(type_) || blocks_.size() > limit_ || body_->size() > limit_) {
    return Quick::kDeclined;
  }
  const std::size_t size = deffile::plainToken(name);
  if (size == 0 || name[size] != ' ') return Quick::kDeclined;
  const char* p = name + size + 1;
  std::uint32_t value;
  if (!commonDecimal(&p, &value) || *p != '\n' ||
      p - (name - 7) > static_cast<std::ptrdiff_t>(deffile::detail::kLongestLine)) {
    return Quick::kDeclined;
  }
  defines_.push_back({defineNames_.size(), size, static_cast<std::int32_t>(value)});
  defineNames_.append(name, size);
  *next = p + 1;
  return Quick::kTaken;
}

// A DATA line's values, plain tokens a single blank apart, one for each field, read as
// record() reads them; a line record() refuses is declined.
inline OnePass::Quick OnePass::commonRecord(const char* values, const char** next) {
  if (!subentryOpen_ || !holdsRecords(type_) || blocks_.size() > limit_ || body_->size() > limit_ ||
      formatCount_ == 0) {
    return Quick::kDeclined;
  }
  const char* const line = values - 5;
  char* const first = body_->room(kLineRoom);
  char* at = first;
  const char* p = values;
  for (std::size_t i = 0;; ++i) {
    const std::size_t size = deffile::plainToken(p);
    if (size == 0 || i >= fields_.size()) return Quick::kDeclined;
    if (const FieldType field = fields_[i]; field != FieldType::kIgnore) {
      const std::string_view token(p, size);
      std::uint32_t value;
      if (deffile::isDecimalDigit(p[0]) || p[0] == '-' || p[0] == '+') {
        // The commonest numbers at once, any other through the number rule.
        const char* end = p;
        if (!commonDecimal(&end, &value) || end != p + size) value = parseNumber(token, false);
      } else if (const Define* found = findDefine(token); found != nullptr) {
        value = static_cast<std::uint32_t>(found->value);
      } else {
        return Quick::kDeclined;
      }
      at = putField(at, field, value);
    }
    p += size;
    if (p - line > static_cast<std::ptrdiff_t>(deffile::detail::kLongestLine)) {
      return Quick::kDeclined;
    }
    if (*p == '\n') {
      if (i + 1 != fields_.size()) return Quick::kDeclined;
      break;
    }
    if (*p++ != ' ') return Quick::kDeclined;
  }
  body_->used(at);
  *next = p + 1;
  return Quick::kTaken;
}

}  // namespace mrnx::driver::route

#endif  // MRNX_DRIVER_ONE_PASS_QUICK_LINES_H_
