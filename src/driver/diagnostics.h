// What the two passes tell about a definition file besides the data they compile. Every fault
// goes to a DiagnosticSink: mrnxc's sink prints the fault's fixed message and the run ends with
// its exit code; the checker's sink records it and the pass goes on past it. The checker's
// sink also watches the lines, values and strings the passes meet, for its warnings.
#ifndef MRNX_DRIVER_DIAGNOSTICS_H_
#define MRNX_DRIVER_DIAGNOSTICS_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "deffile/line_preparer.h"
#include "driver/subentry_type.h"

namespace mrnx::driver {

enum class Fault : std::uint8_t {
  // Pass one: the run ends after the last line (a line too long ends it at once).
  kLineTooLong,
  kUnknownCommand,
  kInvalidLine,
  kWithoutSubentry,
  kNotInProperSubentry,
  kEndentWithOpenSubentry,
  kEndentWithoutEntry,
  kSubentryWithoutEntry,
  kInvalidSubentryType,
  kEndsubWithoutSubentry,
  kSecondFormat,
  kDataBeforeFormat,
  // Pass two: the run ends at the first.
  kEntryNotFound,
  kSubentryNotFound,
  kEndOfSubentryNotFound,
  kInternalError,
  kCannotOpenInclude,
  kCompressionError,
  kBadFormatType,
  kWrongDataCount,
  kUnknownDefine,
  kOutOfMemory,
};

// One fault with everything its message names and where it stands. Pass one knows the line
// and column; pass two, which reads the lines pass one kept, knows the kept line and the token.
struct Problem {
  explicit Problem(Fault f) : fault(f) {}

  Fault fault;
  long long line = 0;    // the definition line, or 0 when none is known
  int column = 0;        // from 1: the offending token; 0: the whole line
  std::size_t kept = 0;  // pass two: the kept line, counted from 1; 0 when none
  int token = -1;        // pass two: the offending token of that line; -1: the whole line
  // The token, raw line or file name the message names; NUL-terminated for every fault but
  // kInvalidLine, whose raw line is quoted by its length.
  std::string_view text;
  const char* command = "";                       // the keyword of an invalid or misplaced line
  SubentryType kind = SubentryType::kInvalid;     // the open subentry's kind, where it matters
  long long entry = 0;                            // pass two: n
  long long subentry = 0;                         // pass two: m
  int internal = 0;                               // the Internal error number
  long long count = 0;                            // values given on a DATA line
  long long expected = 0;                         // fields of the FORMAT line
  const deffile::LinePreparer* source = nullptr;  // pass one: the line the fault is on
};

// The exit code with which mrnxc ends on `fault`.
int exitCodeOf(Fault fault);

// Prints mrnxc's fixed message for `problem`.
void printFault(std::ostream& out, const Problem& problem);

// Where a string of a string body comes from: token 1 of a kept definition line, or a place
// in an include file.
struct StringOrigin {
  std::string_view file;  // the include file as named, or empty for the definition file
  long long line = 0;     // in the include file
  int column = 0;         // in the include file, of the string's first character
  std::size_t kept = 0;   // the definition line, for a STRING line
};

// How a value token is read and what field it fills.
enum class ValueField : std::uint8_t { kByte, kWord, kLong, kUnsignedLong };

class DiagnosticSink {
 public:
  // Reports a fault. False when the run ends with the fault's exit code (mrnxc); true when
  // the pass goes on past it (the checker).
  virtual bool fault(const Problem& problem) = 0;

  // Whether the passes call the observations below; only the checker's sink does.
  bool observing() const { return observing_; }

  // Pass one: every line read, taken or not, before it is kept; an accepted ENTRY line, and
  // a SUBENTRY line recorded with `type`.
  virtual void lineRead(const deffile::LinePreparer&) {}
  virtual void entryOpened(const deffile::LinePreparer&) {}
  virtual void subentryOpened(const deffile::LinePreparer&, SubentryType) {}
  // Pass two: the kept line where entry n (from 1) or subentry k (from 1, over the whole
  // file) begins, so that pass two passes over the lines pass one refused; 0: the next one.
  virtual std::size_t entryStart(long long) { return 0; }
  virtual std::size_t subentryStart(long long) { return 0; }
  // Pass two: a subentry body begins at its SUBENTRY line, and ends with its payload length.
  virtual void bodyBegins(SubentryType, std::size_t) {}
  virtual void bodyEnds(std::uint32_t, std::size_t) {}
  // Pass two, on kept line `kept`: value token i read by the number rule for `field`; a
  // DEFINE line; DATA value token i resolved to the DEFINE `value` of that name.
  virtual void valueToken(std::size_t, int, const char*, ValueField) {}
  virtual void defineLine(std::size_t, const char*, const char*) {}
  virtual void defineUsed(std::size_t, int, const char*, std::int32_t, ValueField) {}
  // Pass two: each string handed to a string body, and each read of an include file
  // (`bytes` read, `column` of its first character on its include line).
  virtual void stringTaken(std::string_view, const StringOrigin&) {}
  virtual void includeRead(const StringOrigin&, const char*, std::size_t) {}

 protected:
  explicit DiagnosticSink(bool observing) : observing_(observing) {}
  ~DiagnosticSink() = default;

 private:
  bool observing_;
};

// mrnxc's sink: prints each fault's fixed message to `out` and ends the run on it.
class MessageSink final : public DiagnosticSink {
 public:
  explicit MessageSink(std::ostream& out) : DiagnosticSink(false), out_(out) {}
  bool fault(const Problem& problem) override {
    printFault(out_, problem);
    return false;
  }

 private:
  std::ostream& out_;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_DIAGNOSTICS_H_
