// The checker's watch on the one-pass route: each line the route compiled, each read of an
// include file and the definition text, against the checker's warnings.
#include "check/route_watch.h"

#include <cstring>

#include "deffile/ascii.h"
#include "deffile/conditional_filter.h"
#include "driver/number_rule.h"
#include "driver/subentry_type.h"

namespace mrnx::check {
namespace {

using deffile::Command;
using driver::FieldType;
using driver::ValueField;

bool isPlain(driver::SubentryType type) {
  return type == driver::SubentryType::kString || type == driver::SubentryType::kRawData ||
         type == driver::SubentryType::kFormatted;
}

ValueField recordField(FieldType type) {
  return type == FieldType::kChar  ? ValueField::kByte
         : type == FieldType::kInt ? ValueField::kWord
                                   : ValueField::kLong;
}

}  // namespace

RouteWatch::RouteWatch(const CheckSettings& settings) : settings_(settings) {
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

bool RouteWatch::lineTaken(const deffile::LineScanner& line, driver::SubentryType open) {
  switch (line.command()) {
    case Command::kString: ++items_; return true;
    case Command::kEndsub: return subentryEnded();
    case Command::kEntry: return entry();
    case Command::kSubentry: return subentry(line.token(1), open);
    case Command::kDb: return values(line, ValueField::kByte);
    case Command::kDw: return values(line, ValueField::kWord);
    case Command::kDd: return values(line, ValueField::kLong);
    case Command::kDdu: return values(line, ValueField::kUnsignedLong);
    case Command::kData: return record(line);
    case Command::kDefine: return define(line.token(1), line.token(2));
    case Command::kFormat: return format(line);
    case Command::kVersion: return decimalFits(line.token(1));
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
  if (!isPlain(type)) return false;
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
    if (!valueFits(line.token(i), field)) return false;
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

bool RouteWatch::valueFitsSlowly(std::string_view token, ValueField field) {
  std::memcpy(token_, token.data(), token.size());  // a token is shorter than its line
  token_[token.size()] = '\0';
  const std::optional<Warning> warning = valueWarning(token_, field);
  return !warning || !on(*warning);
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
      if (values_ && !valueFits(token, recordField(type))) return false;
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
    if (on(Warning::kOverflow) && !fits(found->value, recordField(type))) return false;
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
