// CheckSink: the diagnostics sink the checker runs the compiler's two passes with. It turns
// each fault into an error located by file, line and column and lets the pass go on past
// it; it watches the lines, values and strings the passes meet for the named warnings; and it
// keeps the verdict, the exit code with which mrnxc ends on the file. Pass two names its lines
// by their count among the kept lines: those findings are placed once the passes are done,
// in the definition text read again. Used by the checker.
#ifndef MRNX_CHECK_CHECK_SINK_H_
#define MRNX_CHECK_CHECK_SINK_H_

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "check/diagnostic.h"
#include "check/kept_places.h"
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
  // `text` is the definition text pass one reads (and overwrites).
  CheckSink(const CheckSettings& settings, std::string_view text);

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

  // A warning placed elsewhere (by the watch on the one-pass route), counted and switched as
  // every other.
  void warnAt(Warning w, long long line, int column, std::string message) {
    addWarning(w, settings_.definitionName, line, column, std::move(message));
  }

  // After pass two: the data file would pass the 4 GiB guard, which mrnxc reports as a write
  // that failed (exit code 3), unless a fault stopped it before.
  void dataFileTooLarge();

  // After the passes: whether findings wait for their places, and placing them in `text`, the
  // definition text as pass one first read it (empty when it cannot be had again).
  bool unplaced() const { return !unplaced_.empty(); }
  void placeFindings(std::string_view text);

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
  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  // A finding of pass two, to be placed at token `token` (-1: the whole line) of kept line
  // `kept`, at byte `byte` of the token's text when it is not kNone.
  struct Unplaced {
    std::size_t diagnostic;
    std::size_t kept;
    int token;
    std::size_t byte = kNone;
    std::size_t lineOf = 0;     // a kept line whose number ends the message
    std::size_t fault = kNone;  // in faults_: the message is made once the line is found
  };
  // A fault of pass two, kept until its line is found for its message.
  struct UnplacedFault {
    driver::Problem problem;
    std::string text;                  // what problem.text named, which pass two rewrites
    std::vector<std::string> defines;  // the DEFINE names of the subentry, for suggestions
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
  // Pass one's lines that need more than most: a VERSION line, a line of a text that holds
  // a NUL byte somewhere, a line with a condition.
  [[gnu::noinline]] void versionLine(const deffile::LinePreparer& line);
  [[gnu::noinline]] void nulLine(const deffile::LinePreparer& line);
  [[gnu::noinline]] void conditionLine(const deffile::LinePreparer& line);
  // Warns at token i (-1: the line) of kept line `kept`; `lineOf`, when given, is a kept line
  // whose number ends the message.
  void warnAtKept(Warning w, std::size_t kept, int i, std::string message, std::size_t lineOf = 0);
  // Records a pass-two fault on kept line p.kept, to be placed and worded later.
  bool faultOnKeptLine(const driver::Problem& p, int code);
  // Where a pass-one fault stands among the kept lines: 2k on kept line k, 2k+1 on a line
  // between kept lines k and k+1.
  std::size_t passOnePosition(const driver::Problem& p) const;
  // Words fault `fault` of faults_ as diagnostic `diagnostic`, quoting `line` when given.
  void wordFault(std::size_t diagnostic, std::size_t fault, const deffile::LinePreparer* line);
  // Warns that token i of kept line `kept`, as `what` names it, does not fit `field`, and
  // that `stored` (its low bytes) is what the field keeps.
  void warnOverflow(std::size_t kept, int i, driver::ValueField field, std::uint32_t stored,
                    const std::string& what);

  const CheckSettings& settings_;
  const char* text_;
  bool holdsNul_;                            // whether any line may hold a NUL byte
  std::size_t kept_ = 0;                     // the lines pass one kept so far
  KeptPlaces places_;                        // where some of them begin
  std::vector<std::size_t> entryStarts_;     // the kept line of each accepted ENTRY
  std::vector<std::size_t> subentryStarts_;  // the kept line of each recorded SUBENTRY
  std::vector<Diagnostic> diagnostics_;
  int verdict_ = 0;
  long long errors_ = 0;
  long long warnings_ = 0;
  long long notes_ = 0;
  bool stopped_ = false;
  std::vector<Unplaced> unplaced_;
  std::vector<UnplacedFault> faults_;
  // Pass-one faults as passOnePosition() gives them: pass two's faults there are the same
  // mistakes.
  std::set<std::size_t> passOneFaults_;

  // The subentry pass two is in.
  driver::SubentryType kind_ = driver::SubentryType::kInvalid;
  std::size_t subentryKept_ = 0;
  long long errorsAtBodyStart_ = 0;
  bool charErrors_ = false;     // a byte outside an LZW kind's set was reported in this subentry
  long long payloadItems_ = 0;  // strings and values the subentry's payload got
  std::vector<Define> defines_;

  std::map<std::string, SymbolUse> conditionSymbols_;  // by the symbol in small letters
  SymbolUse* lastSymbol_ = nullptr;  // the one met last, which files mostly name again
  bool uncompressedNoted_ = false;
  std::size_t commentTrapLine_ = 0;  // the kept line whose ';' token was warned about
  // An include line that filled a whole 255-character read: its file and line.
  std::string longFile_;
  long long longLine_ = 0;
  bool longPending_ = false;
};

}  // namespace mrnx::check

#endif  // MRNX_CHECK_CHECK_SINK_H_
