// The checker's watch on the one-pass route: each line the route compiled, each read of an
// include file and the definition text, against the checker's warnings.
#include "check/route_watch.h"

#include <algorithm>
#include <cstring>

#include "deffile/ascii.h"
#include "deffile/conditional_filter.h"
#include "driver/number_rule.h"
#include "driver/page_release.h"
#include "driver/size_guard.h"
#include "driver/subentry_type.h"
#include "driver/text_file_reader.h"

namespace mrnx::check {
namespace {

using deffile::Command;
using driver::FieldType;
using driver::ValueField;

// The line ends in [from, to), eight bytes at a time: a byte of x is zero exactly where the
// text holds a line end, the high bit of each byte of `zero` tells which are, and the
// multiplication adds those bits up in the top byte.
long long countLineEnds(const char* from, const char* to) {
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7Fu;
  long long count = 0;
  for (; to - from >= 8; from += 8) {
    std::uint64_t word;
    std::memcpy(&word, from, sizeof word);
    const std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0Au;
    const std::uint64_t zero = ~(((x & kLow) + kLow) | x | kLow);
    count += static_cast<long long>(((zero >> 7) * 0x0101010101010101u) >> 56);  // the flags
  }
  return count + std::count(from, to, '\n');
}

ValueField recordField(FieldType type) {
  return type == FieldType::kChar  ? ValueField::kByte
         : type == FieldType::kInt ? ValueField::kWord
                                   : ValueField::kLong;
}

}  // namespace

RouteWatch::RouteWatch(const CheckSettings& settings, std::string_view raw)
    : OnePassWatch(0), settings_(settings), raw_(raw) {
  for (std::size_t i = 0; i < kWarningCount; ++i) {
    on_[i] = settings.warnings.enabled(static_cast<Warning>(i));
  }
  values_ = on(Warning::kNotANumber) || on(Warning::kOverflow);
}

void RouteWatch::conditionSymbol(std::string_view symbol) {
  // Files mostly name one symbol again and again: the last one is compared first.
  if (lastUses_ == nullptr || !deffile::equalsIgnoreCase(lastSymbol_, symbol)) {
    lastSymbol_.assign(symbol);
    for (char& c : lastSymbol_) c = deffile::asciiLower(c);
    lastUses_ = &symbolUses_[lastSymbol_];
  }
  ++*lastUses_;
}

bool RouteWatch::scan(std::string_view raw, const std::atomic<bool>& stop,
                      const std::atomic<const char*>& routeRead) {
  // Every so often the watch looks at the text it has read for NUL bytes, and hands back the
  // pages that the route too has read (those it is ahead of, the route hands back itself). The
  // line ends before a finding are counted when it is found: a mapped file's pages come back.
  constexpr std::size_t kStep = std::size_t(4) << 20;
  deffile::LineScanner lines(raw, *settings_.symbols);
  lines.watchConditions(this);
  const char* seen = raw.data();
  const char* released = raw.data();
  const auto handBack = [&] {
    const char* const at = lines.position();
    if (!nulFree(std::string_view(seen, static_cast<std::size_t>(at - seen)))) return false;
    seen = at;
    const char* both = routeRead.load(std::memory_order_acquire);
    if (both > at) both = at;
    if (both > released) {
      driver::releasePages(const_cast<char*>(released), static_cast<std::size_t>(both - released));
      released = both;
    }
    return true;
  };
  driver::SubentryType open = driver::SubentryType::kInvalid;
  for (unsigned n = 1;; ++n) {
    const deffile::LineKind kind = lines.nextTaken();
    if (kind == deffile::LineKind::kEnd) break;
    if (kind != deffile::LineKind::kTaken) return false;  // a line too long, a fault
    const Command command = lines.command();
    if (command == Command::kSubentry) {
      open = lines.count() < 2
                 ? driver::SubentryType::kInvalid
                 : driver::subentryTypeFromKeyword(lines.token(1), settings_.compression);
    } else if (command == Command::kEndsub) {
      open = driver::SubentryType::kInvalid;
    }
    if (command == Command::kStrfile && !readInclude(lines)) return false;
    if (!lineTaken(lines, open)) return false;
    if (n % 4096 == 0 && stop.load(std::memory_order_relaxed)) return false;
    if (static_cast<std::size_t>(lines.position() - seen) >= kStep && !handBack()) {
      return false;
    }
  }
  return handBack();
}

bool RouteWatch::readInclude(const deffile::LineScanner& line) {
  // A line the route refuses, or a file it cannot read, make it give up too.
  if (line.count() != 2) return false;
  driver::TextFileReader reader;
  if (!reader.open(std::string(line.token(1)))) return false;
  char piece[deffile::kIncludeBufferSize];
  std::uint64_t fed = 0;
  for (std::size_t n; (n = reader.readLine(piece, sizeof piece)) > 0;) {
    // Past the 4 GiB guard the route gives up (a file without end stops there).
    fed += n + 1;
    if (fed > driver::dataFileLimit() || !includeRead(piece, n)) return false;
  }
  return !reader.failed();
}

bool RouteWatch::lineTaken(const deffile::LineScanner& line, driver::SubentryType open) {
  // The route takes a line only with the tokens it needs; read by the watch itself, a line
  // with too few gives up, as the route will.
  switch (line.command()) {
    case Command::kString: ++items_; return true;
    case Command::kEndsub: return subentryEnded();
    case Command::kEntry: return entry();
    case Command::kSubentry: return line.count() >= 2 && subentry(line.token(1), open);
    case Command::kDb: return values(line, ValueField::kByte);
    case Command::kDw: return values(line, ValueField::kWord);
    case Command::kDd: return values(line, ValueField::kLong);
    case Command::kDdu: return values(line, ValueField::kUnsignedLong);
    case Command::kData: return record(line);
    case Command::kDefine: return line.count() == 3 && define(line.token(1), line.token(2));
    case Command::kFormat: return format(line);
    case Command::kVersion: return line.count() == 2 && decimalFits(line.token(1));
    default: return true;  // ENDENT, and STRFILE, whose strings come by includeRead()
  }
}

bool RouteWatch::entry() {
  // The entry before has ended: with no subentry, it is warned about.
  if (entries_++ > 0 && subentries_ == 0 && on(Warning::kEmpty)) return false;
  subentries_ = 0;
  return true;
}

bool RouteWatch::subentry(std::string_view keyword, driver::SubentryType type) {
  ++subentries_;
  items_ = 0;
  defineNames_.clear();
  defines_.clear();
  // Under -n a compressed kind is compiled plain, which the checker notes.
  return settings_.compression || !on(Warning::kUncompressed) ||
         driver::subentryTypeFromKeyword(keyword, true) == type;
}

bool RouteWatch::subentryEnded() const {
  if (on(Warning::kUnusedDefine)) {
    for (const Define& d : defines_) {
      if (!d.used) return false;
    }
  }
  return items_ > 0 || !on(Warning::kEmpty);
}

bool RouteWatch::values(const deffile::LineScanner& line, ValueField field) {
  const int count = line.count();
  items_ += count - 1;
  if (!values_) return true;
  for (int i = 1; i < count; ++i) {
    if (!valueFits(line, i, field)) return false;
  }
  return true;
}

bool RouteWatch::format(const deffile::LineScanner& line) {
  // Most FORMAT lines repeat the one before. The route took only field keywords, runs of
  // letters, so the text from the first to the last of them and their count tell the fields.
  const int count = line.count();
  const std::string_view first = line.token(count > 1 ? 1 : 0);
  const std::string_view last = line.token(count - 1);
  const std::string_view text(first.data(),
                              static_cast<std::size_t>(last.data() + last.size() - first.data()));
  if (count == formatCount_ && text == formatText_) return true;
  formatCount_ = count;
  formatText_.assign(text);
  fields_.clear();
  for (int i = 1; i < count; ++i) {
    FieldType type = FieldType::kIgnore;
    (void)driver::fieldTypeFromKeyword(line.token(i), &type);  // the route took known ones
    fields_.push_back(type);
  }
  return true;
}

bool RouteWatch::valueFitsSlowly(const deffile::LineScanner& line, int i, ValueField field) {
  const std::string_view token = line.token(i);
  std::memcpy(token_, token.data(), token.size());  // a token is shorter than its line
  token_[token.size()] = '\0';
  const std::optional<Warning> warning = valueWarning(token_, field);
  if (!warning || !on(*warning)) return true;
  // As the checker's sink does: after a ';' token, the tokens of its line are not warned about
  // again for being no number.
  const char* end = line.position();
  if (*warning == Warning::kNotANumber) {
    if (trapped_ == end) return true;
    if (token_[0] == ';') trapped_ = end;
    found(line, i, *warning, notANumberMessage(token_));
  } else {
    found(line, i, *warning,
          overflowMessage(token_, field,
                          driver::parseNumber(token_, field == ValueField::kUnsignedLong)));
  }
  return true;
}

void RouteWatch::found(const deffile::LineScanner& line, int i, Warning w, std::string message) {
  // The line as it stands in the text: from the line end before it to its own, if it has one.
  const char* const text = raw_.data();
  const char* end = line.position();
  if (end > text && end[-1] == '\n') --end;
  const char* start = end;
  while (start > text && start[-1] != '\n') --start;
  // Its number: the line ends before it, counted once each, while the text is still there.
  const auto at = static_cast<std::size_t>(start - text);
  lineEnds_ += countLineEnds(text + counted_, text + at);
  counted_ = at;
  // Its column: where the line preparer of the two passes puts the token, after text mode.
  std::string prepared;
  for (const char* p = start; p < end; ++p) {
    if (*p != '\r') prepared += *p;
  }
  deffile::LinePreparer lines(prepared, *settings_.symbols);
  (void)lines.readLine();
  findings_.push_back({w, lineEnds_ + 1, lines.column(i) + 1, std::move(message)});
}

bool RouteWatch::decimalFitsSlowly(std::string_view value) {
  std::memcpy(token_, value.data(), value.size());
  token_[value.size()] = '\0';
  Warning warning;
  std::string message;
  return !decimalWarning(token_, "", &warning, &message) || !on(warning);
}

bool RouteWatch::define(std::string_view name, std::string_view value) {
  if (on(Warning::kDuplicateDefine)) {
    for (const Define& d : defines_) {
      if (deffile::equalsIgnoreCase(defineName(d), name)) return false;
    }
  }
  if (!decimalFits(value)) return false;
  defines_.push_back({defineNames_.size(), name.size(), driver::parseDecimal(value), false});
  defineNames_.append(name);
  return true;
}

bool RouteWatch::record(const deffile::LineScanner& line) {
  // The route took the line: it has one value for each field, and each name is defined.
  const int count = line.count();
  for (int i = 1; i < count && static_cast<std::size_t>(i) <= fields_.size(); ++i) {
    const FieldType type = fields_[static_cast<std::size_t>(i - 1)];
    if (type == FieldType::kIgnore) continue;
    ++items_;
    const std::string_view token = line.token(i);
    const char first = token.empty() ? '\0' : token[0];
    if (deffile::isDecimalDigit(first) || first == '-' || first == '+') {
      if (values_ && !valueFits(line, i, recordField(type))) return false;
      continue;
    }
    Define* found = nullptr;
    for (Define& d : defines_) {
      if (deffile::equalsIgnoreCase(defineName(d), token)) {
        found = &d;
        break;
      }
    }
    if (found == nullptr) return false;
    found->used = true;
    if (on(Warning::kOverflow) && !fits(found->value, recordField(type))) {
      this->found(line, i, Warning::kOverflow,
                  overflowMessage(
                      "DEFINE '" + std::string(token) + "' (" + std::to_string(found->value) + ")",
                      recordField(type), static_cast<std::uint32_t>(found->value)));
    }
  }
  return true;
}

bool RouteWatch::includeRead(const char* piece, std::size_t bytes) {
  ++items_;  // each read is one string
  if (on(Warning::kNulByte) && std::memchr(piece, '\0', bytes) != nullptr) return false;
  // A read that filled the buffer without a line end: the line goes on in the next string.
  return !on(Warning::kLongIncludeLine) || bytes < deffile::kIncludeBufferSize - 1 ||
         piece[bytes - 1] == '\n';
}

bool RouteWatch::textRead(std::string_view text) {
  // The line ends of the text read are counted before its pages go, for the findings after.
  const auto end = static_cast<std::size_t>(text.data() + text.size() - raw_.data());
  if (!text.empty() && end > counted_) {
    lineEnds_ += countLineEnds(raw_.data() + counted_, raw_.data() + end);
    counted_ = end;
  }
  return nulFree(text);
}

bool RouteWatch::nulFree(std::string_view text) const {
  return text.empty() || !on(Warning::kNulByte) ||
         std::memchr(text.data(), '\0', text.size()) == nullptr;
}

bool RouteWatch::clean() const {
  if (on(Warning::kEmpty) && entries_ > 0 && subentries_ == 0) return false;
  if (!on(Warning::kLoneSymbol)) return true;
  for (const auto& [symbol, uses] : symbolUses_) {
    if (uses == 1 && !deffile::isDefined(*settings_.symbols, symbol)) return false;
  }
  return true;
}

}  // namespace mrnx::check
