// RouteWatch: what the checker watches for while mrnxc's one-pass route compiles a definition
// file. It looks for every condition that could make the checker report something (each
// enabled warning; a compressed kind too, which the two passes check quicker, as the checker
// runs no compression engine) and makes the route give up at the first, so that the two
// passes check the file; a file the route compiles to its end without one is clean. Each test
// is the checker's own rule, or stricter. Used by the checker.
#ifndef MRNX_CHECK_ROUTE_WATCH_H_
#define MRNX_CHECK_ROUTE_WATCH_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/check_sink.h"
#include "check/value_rules.h"
#include "driver/field_type.h"
#include "driver/one_pass.h"

namespace mrnx::check {

class RouteWatch final : public driver::OnePassWatch {
 public:
  explicit RouteWatch(const CheckSettings& settings);

  void conditionSymbol(std::string_view symbol) override;
  bool lineTaken(const deffile::LineScanner& line, driver::SubentryType open) override;
  bool includeRead(const char* piece, std::size_t bytes) override;
  bool textRead(std::string_view text) override;

  // After the route compiled the whole file: whether nothing in it is to be reported (no
  // entry without a subentry, no lone condition symbol).
  bool clean() const;

 private:
  struct Define {
    std::size_t at;  // its name in defineNames_
    std::size_t size;
    std::int32_t value;
    bool used;
  };

  bool on(Warning w) const { return on_[static_cast<std::size_t>(w)]; }
  // The lines that need more than a count; out of line, so that the others stay quick.
  [[gnu::noinline]] bool entry();
  [[gnu::noinline]] bool subentry(std::string_view keyword, driver::SubentryType type);
  [[gnu::noinline]] bool subentryEnded() const;
  [[gnu::noinline]] bool values(const deffile::LineScanner& line, driver::ValueField field);
  [[gnu::noinline]] bool format(const deffile::LineScanner& line);
  [[gnu::noinline]] bool define(std::string_view name, std::string_view value);
  [[gnu::noinline]] bool record(const deffile::LineScanner& line);
  // Whether a value token, or a DEFINE or VERSION value, raises no enabled warning.
  bool valueFits(std::string_view token, driver::ValueField field) {
    return plainlyFits(token, field) || valueFitsSlowly(token, field);
  }
  bool valueFitsSlowly(std::string_view token, driver::ValueField field);
  bool decimalFits(std::string_view value) {
    return plainlyDecimal(value) || decimalFitsSlowly(value);
  }
  bool decimalFitsSlowly(std::string_view value);
  std::string_view defineName(const Define& d) const {
    return std::string_view(defineNames_).substr(d.at, d.size);
  }

  const CheckSettings& settings_;
  std::array<bool, kWarningCount> on_;    // which warnings are enabled
  bool values_;                           // whether either warning about value tokens is
  char token_[deffile::kLineBufferSize];  // a token with its NUL, for the value rules
  long long entries_ = 0;
  std::uint32_t subentries_ = 0;  // in the entry in progress
  long long items_ = 0;           // strings and values the subentry in progress got
  std::vector<driver::FieldType> fields_;
  int formatCount_ = 0;      // the tokens of the FORMAT line fields_ were read from
  std::string formatText_;   // and its text from its first field to its last
  std::string defineNames_;  // of the subentry in progress, back to back
  std::vector<Define> defines_;
  std::unordered_map<std::string, long long> symbolUses_;  // by the symbol in small letters
  std::string lastSymbol_;                                 // in small letters
  long long* lastUses_ = nullptr;                          // its count
};

}  // namespace mrnx::check

#endif  // MRNX_CHECK_ROUTE_WATCH_H_
