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

// One fault with everything its message names and where it stands.
struct Problem {
  explicit Problem(Fault f) : fault(f) {}

  Fault fault;
  long long line = 0;  // the definition line, or 0 when none is known
  int column = 0;      // from 1: the offending token; 0: the whole line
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
  const deffile::LinePreparer* source = nullptr;  // the line the fault is on, when it is one
};

// The exit code with which mrnxc ends on `fault`.
int exitCodeOf(Fault fault);

// Prints mrnxc's fixed message for `problem`.
void printFault(std::ostream& out, const Problem& problem);

// Where a string of a string body comes from: a definition line, or a line of an include file.
struct StringOrigin {
  std::string_view file;  // the include file as named, or empty for the definition file
  long long line = 0;
  int column = 0;  // of the string's first character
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

  // Pass one: every line read, taken or not.
  virtual void lineRead(const deffile::LinePreparer&) {}
  // Pass one: a SUBENTRY line recorded with `type`.
  virtual void subentryOpened(const deffile::LinePreparer&, SubentryType) {}
  // Pass two: a subentry body begins at its SUBENTRY line, and ends at a line with its
  // payload length.
  virtual void bodyBegins(SubentryType, long long) {}
  virtual void bodyEnds(std::uint32_t, long long) {}
  // Pass two: a value token read by the number rule for `field`, and the value of a DEFINE
  // name put into one.
  virtual void valueToken(const deffile::LinePreparer&, int, ValueField) {}
  virtual void defineValue(const deffile::LinePreparer&, int, std::int32_t, ValueField) {}
  // Pass two: a DEFINE line, and a DATA value (token i) resolved to a DEFINE of that name.
  virtual void defineLine(const deffile::LinePreparer&) {}
  virtual void defineUsed(const deffile::LinePreparer&, int) {}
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
