// RouteWatch: what the checker looks for in a definition file that mrnxc's one-pass route
// compiles: every condition that could make the checker report something (each enabled
// warning). It is shown the lines the route compiles, or reads them itself with the route's
// scanner (on a thread of its own beside the route). Value tokens that are no number or do not
// fit it places itself, as findings; at any other condition it gives up, so that the two
// passes check the file. A file that the route compiles to its end and the watch passes
// through has its findings and nothing else to report. Each test is the checker's own rule,
// or stricter. Used by the checker.
#ifndef MRNX_CHECK_ROUTE_WATCH_H_
#define MRNX_CHECK_ROUTE_WATCH_H_

#include <array>
#include <atomic>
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
  // `raw` is the text the route compiles, where findings are placed.
  RouteWatch(const CheckSettings& settings, std::string_view raw);

  void conditionSymbol(std::string_view symbol) override;
  bool lineTaken(const deffile::LineScanner& line, driver::SubentryType open) override;
  bool includeRead(const char* piece, std::size_t bytes) override;
  bool textRead(std::string_view text) override;

  // Reads the lines of `raw`, the definition file's bytes before text mode, and the include
  // files they name, as the route does beside it, handing back the pages read by both (the
  // route has read up to `routeRead`); true when it passes through the whole text. It gives up
  // early once `stop` is set.
  bool scan(std::string_view raw, const std::atomic<bool>& stop,
            const std::atomic<const char*>& routeRead);

  // After the route compiled the whole file: whether nothing in it is to be reported (no
  // entry without a subentry, no lone condition symbol).
  bool clean() const;

  // A warning the watch placed itself: the checker's finding about a value token.
  struct Finding {
    Warning warning;
    long long line;
    int column;
    std::string message;
  };
  // Those of the file, in the order the two passes meet them.
  const std::vector<Finding>& findings() const { return findings_; }

 private:
  struct Define {
    std::size_t at;  // its name in defineNames_
    std::size_t size;
    std::int32_t value;
    bool used;
  };

  bool on(Warning w) const { return on_[static_cast<std::size_t>(w)]; }
  // Whether `text` holds no NUL byte, or the warning about one is off.
  bool nulFree(std::string_view text) const;
  // The reads of the file a STRFILE line names, as includeRead() is shown them by the route.
  bool readInclude(const deffile::LineScanner& line);
  // The lines that need more than a count; out of line, so that the others stay quick.
  [[gnu::noinline]] bool entry();
  [[gnu::noinline]] bool subentry(std::string_view keyword, driver::SubentryType type);
  [[gnu::noinline]] bool subentryEnded() const;
  [[gnu::noinline]] bool values(const deffile::LineScanner& line, driver::ValueField field);
  [[gnu::noinline]] bool format(const deffile::LineScanner& line);
  [[gnu::noinline]] bool define(std::string_view name, std::string_view value);
  [[gnu::noinline]] bool record(const deffile::LineScanner& line);
  // Whether value token i of `line` raises no enabled warning, or one the watch places itself
  // (as a finding); false when the two passes must check the file.
  bool valueFits(const deffile::LineScanner& line, int i, driver::ValueField field) {
    return plainlyFits(line.token(i), field) || valueFitsSlowly(line, i, field);
  }
  bool valueFitsSlowly(const deffile::LineScanner& line, int i, driver::ValueField field);
  // Places a warning at token i of `line`.
  void found(const deffile::LineScanner& line, int i, Warning w, std::string message);
  // Whether a DEFINE or VERSION value raises no enabled warning.
  bool decimalFits(std::string_view value) {
    return plainlyDecimal(value) || decimalFitsSlowly(value);
  }
  bool decimalFitsSlowly(std::string_view value);
  std::string_view defineName(const Define& d) const {
    return std::string_view(defineNames_).substr(d.at, d.size);
  }

  const CheckSettings& settings_;
  std::string_view raw_;
  std::size_t counted_ = 0;        // the text up to here had its line ends counted
  long long lineEnds_ = 0;         // and this many
  const char* trapped_ = nullptr;  // the line whose ';' token was placed, as CheckSink does
  std::vector<Finding> findings_;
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
