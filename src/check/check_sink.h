// CheckSink: the diagnostics sink the checker runs the compiler's two passes with. It turns
// each fault into an error located by file, line and column and lets the pass go on past
// it; it watches the lines, values and strings the passes meet for the named warnings; and it
// keeps the verdict, the exit code with which mrnxc ends on the file. Used by the checker.
#ifndef MRNX_CHECK_CHECK_SINK_H_
#define MRNX_CHECK_CHECK_SINK_H_

#include <cstdint>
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

// Where the lines pass one kept stand in the definition text, for pass two's locations.
struct KeptLine {
  std::uint32_t line;    // its number, from 1
  std::uint32_t offset;  // where it begins in the text
};

class CheckSink final : public driver::DiagnosticSink {
 public:
  // `text` is the definition text; `working` the copy of it pass one reads (and overwrites).
  CheckSink(const CheckSettings& settings, std::string_view text, const char* working);

  bool fault(const driver::Problem& problem) override;

  void lineRead(const deffile::LinePreparer& line) override;
  void entryOpened(const deffile::LinePreparer& line) override;
  void subentryOpened(const deffile::LinePreparer& line, driver::SubentryType type) override;
  std::size_t entryStart(long long entry) override;
  std::size_t subentryStart(long long subentry) override;
  void bodyBegins(driver::SubentryType kind, std::size_t kept) override;
  void bodyEnds(std::uint32_t length, std::size_t kept) override;
  void valueToken(std::size_t kept, int i, const char* token, driver::ValueField field) override;
  void defineLine(std::size_t kept, const char* name, const char* value) override;
  void defineUsed(std::size_t kept, int i, const char* name, std::int32_t value,
                  driver::ValueField field) override;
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
    std::string_view name;  // in pass one's kept lines, which outlive pass two
    std::size_t kept;
    bool used;
  };
  struct Place {
    long long line;
    int column;  // of the token asked for; 0 for the whole line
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
  // Warns at token i (-1: the line) of kept line `kept`.
  void warnAtKept(Warning w, std::size_t kept, int i, std::string message);
  // Where token i (-1: the whole line) of kept line `kept` stands.
  Place place(std::size_t kept, int i) const;
  // Warns that token i of kept line `kept`, as `what` names it, does not fit `field`, and
  // that `stored` (its low bytes) is what the field keeps.
  void warnOverflow(std::size_t kept, int i, driver::ValueField field, std::uint32_t stored,
                    const std::string& what);

  const CheckSettings& settings_;
  std::string_view text_;
  const char* working_;
  bool holdsNul_;                            // whether any line may hold a NUL byte
  std::vector<KeptLine> kept_;               // every line pass one kept, in order
  std::vector<std::size_t> entryStarts_;     // the kept line of each accepted ENTRY
  std::vector<std::size_t> subentryStarts_;  // the kept line of each recorded SUBENTRY
  std::vector<Diagnostic> diagnostics_;
  int verdict_ = 0;
  long long errors_ = 0;
  long long warnings_ = 0;
  long long notes_ = 0;
  bool stopped_ = false;
  std::set<long long> passOneFaultLines_;  // pass two's faults there are the same mistakes

  // The subentry pass two is in.
  driver::SubentryType kind_ = driver::SubentryType::kInvalid;
  std::size_t subentryKept_ = 0;
  long long errorsAtBodyStart_ = 0;
  bool charErrors_ = false;     // a byte outside an LZW kind's set was reported in this subentry
  long long payloadItems_ = 0;  // strings and values the subentry's payload got
  std::vector<Define> defines_;

  std::map<std::string, SymbolUse> conditionSymbols_;  // by the symbol in small letters
  bool uncompressedNoted_ = false;
  std::size_t commentTrapLine_ = 0;  // the kept line whose ';' token was warned about
  // An include line that filled a whole 255-character read: its file and line.
  std::string longFile_;
  long long longLine_ = 0;
  bool longPending_ = false;
};

}  // namespace mrnx::check

#endif  // MRNX_CHECK_CHECK_SINK_H_
