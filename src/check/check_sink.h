// CheckSink: the diagnostics sink the checker runs the compiler's two passes with. It turns
// each fault into an error located by file, line and column and lets the pass go on past
// it; it watches the lines, values and strings the passes meet for the named warnings; and it
// keeps the verdict, the exit code with which mrnxc ends on the file. Used by the checker.
#ifndef MRNX_CHECK_CHECK_SINK_H_
#define MRNX_CHECK_CHECK_SINK_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "check/diagnostic.h"
#include "check/warnings.h"
#include "deffile/symbols.h"
#include "driver/diagnostics.h"
#include "driver/skeleton.h"

namespace mrnx::check {

struct CheckSettings {
  std::string definitionName;  // as the diagnostics name the definition file
  bool compression = true;     // false under -n
  const deffile::SymbolList* symbols = nullptr;
  WarningSwitches warnings;
  long long maxErrors = 0;  // 0: no limit
};

class CheckSink final : public driver::DiagnosticSink {
 public:
  explicit CheckSink(const CheckSettings& settings) : DiagnosticSink(true), settings_(settings) {}

  bool fault(const driver::Problem& problem) override;

  void lineRead(const deffile::LinePreparer& line) override;
  void subentryOpened(const deffile::LinePreparer& line, driver::SubentryType type) override;
  void bodyBegins(driver::SubentryType kind, long long line) override;
  void bodyEnds(std::uint32_t length, long long line) override;
  void valueToken(const deffile::LinePreparer& line, int i, driver::ValueField field) override;
  void defineValue(const deffile::LinePreparer& line, int i, std::int32_t value,
                   driver::ValueField field) override;
  void defineLine(const deffile::LinePreparer& line) override;
  void defineUsed(const deffile::LinePreparer& line, int i) override;
  void stringTaken(std::string_view text, const driver::StringOrigin& origin) override;
  void includeRead(const driver::StringOrigin& origin, const char* piece,
                   std::size_t bytes) override;

  // Between the passes: the warnings that need the whole of pass one (IF/IFNOT symbols used
  // once, entries without subentries).
  void passOneEnded(const driver::Skeleton& skeleton);

  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }
  // The exit code mrnxc ends with on the file: that of the first fault it would stop on.
  int verdict() const { return verdict_; }
  long long errorCount() const { return errors_; }
  long long warningCount() const { return warnings_; }
  long long noteCount() const { return notes_; }
  // Whether --max-errors was reached, so that later errors were not looked for.
  bool stopped() const { return stopped_; }

 private:
  struct Define {
    std::string name;
    long long line;
    int column;
    bool used;
  };
  struct SymbolUse {
    std::string name;  // as first written
    long long line;
    int column;
    int uses;
  };

  // Records an error; false once --max-errors errors are recorded.
  bool addError(const std::string& file, long long line, int column, std::string_view name,
                std::string message, int exitCode);
  void addWarning(Warning w, const std::string& file, long long line, int column,
                  std::string message);
  void warnAt(Warning w, const deffile::LinePreparer& line, int i, std::string message) {
    addWarning(w, settings_.definitionName, line.number(), line.column(i) + 1, std::move(message));
  }
  void checkRange(const deffile::LinePreparer& line, int i, std::int64_t exact,
                  driver::ValueField field, std::uint32_t stored, const std::string& what);

  const CheckSettings& settings_;
  std::vector<Diagnostic> diagnostics_;
  int verdict_ = 0;
  long long errors_ = 0;
  long long warnings_ = 0;
  long long notes_ = 0;
  bool stopped_ = false;
  std::set<long long> passOneFaultLines_;  // pass two's faults there are the same mistakes

  // The subentry pass two is in.
  driver::SubentryType kind_ = driver::SubentryType::kInvalid;
  long long subentryLine_ = 0;
  long long errorsAtBodyStart_ = 0;
  bool charErrors_ = false;  // a byte outside an LZW kind's set was reported in this subentry
  std::vector<Define> defines_;

  std::map<std::string, SymbolUse> conditionSymbols_;  // by the symbol in small letters
  bool uncompressedNoted_ = false;
  long long commentTrapLine_ = 0;  // the line whose ';' token was warned about
  // An include line that filled a whole 255-character read: its file and line.
  std::string longFile_;
  long long longLine_ = 0;
  bool longPending_ = false;
};

}  // namespace mrnx::check

#endif  // MRNX_CHECK_CHECK_SINK_H_
