// The exit code and the fixed message of every fault, as mrnxc prints them.
#include "driver/diagnostics.h"

#include "driver/exit_codes.h"
#include "driver/messages.h"

namespace mrnx::driver {

// Maps many faults onto few exit codes, so a code alone doesn't identify the fault; the text from
// printFault() does.
int exitCodeOf(Fault fault) {
  switch (fault) {
    case Fault::kEntryNotFound:
    case Fault::kSubentryNotFound:
    case Fault::kEndOfSubentryNotFound:
    case Fault::kInternalError: return kExitInternal;
    case Fault::kCannotOpenInclude: return kExitCannotOpen;
    // A failed compression ends with the same code as an exhausted heap, though printFault()
    // prints a separate message for each.
    case Fault::kCompressionError:
    case Fault::kOutOfMemory: return kExitOutOfMemory;
    case Fault::kBadFormatType: return kExitBadFormatType;
    case Fault::kWrongDataCount: return kExitWrongDataCount;
    case Fault::kUnknownDefine: return kExitUnknownDefine;
    // A fault added to the enum without a case here silently gets kExitStructure.
    default: return kExitStructure;  // every fault of pass one
  }
}

// Picks the message by fault and passes only the Problem fields that message takes, so whoever
// fills `p` must set those for its fault. There is no default case: a fault without one would
// print nothing. Unqualified names are the message texts, the Fault:: ones the enumerators.
void printFault(std::ostream& out, const Problem& p) {
  const long long line = p.line;
  switch (p.fault) {
    case Fault::kLineTooLong: return say(out, kLineTooLong, line);
    // Only the pointer is passed, without a length, so the text must end in a NUL.
    case Fault::kUnknownCommand: return say(out, kUnknownCommand, line, p.text.data());
    case Fault::kInvalidLine:
      // Here the length goes along, as an int ahead of the pointer, so the text's end doesn't
      // depend on a terminator.
      return say(out, kInvalidLine, line, p.command, static_cast<int>(p.text.size()),
                 p.text.data());
    case Fault::kWithoutSubentry: return say(out, kWithoutSubentry, line, p.command);
    case Fault::kNotInProperSubentry: return say(out, kNotInProperSubentry, line, p.command);
    case Fault::kEndentWithOpenSubentry: return say(out, kEndentWithOpenSubentry, line);
    case Fault::kEndentWithoutEntry: return say(out, kEndentWithoutEntry, line);
    case Fault::kSubentryWithoutEntry: return say(out, kSubentryWithoutEntry, line);
    case Fault::kInvalidSubentryType: return say(out, kInvalidSubentryType, line, p.text.data());
    case Fault::kEndsubWithoutSubentry: return say(out, kEndsubWithoutSubentry, line);
    case Fault::kSecondFormat: return say(out, kSecondFormat, line);
    case Fault::kDataBeforeFormat: return say(out, kDataBeforeFormat, line);
    // From here on the faults are located by entry or by text, not by line.
    case Fault::kEntryNotFound: return say(out, kEntryNotFound, p.entry);
    case Fault::kSubentryNotFound: return say(out, kSubentryNotFound, p.entry);
    case Fault::kEndOfSubentryNotFound: return say(out, kEndOfSubentryNotFound, p.entry);
    case Fault::kInternalError: return say(out, kInternalError, p.internal, p.entry, p.subentry);
    case Fault::kCannotOpenInclude: return say(out, kCannotOpenInclude, p.text.data());
    // This message takes no values, so it is streamed as it stands, without say().
    case Fault::kCompressionError: out << kCompressionError; return;
    case Fault::kBadFormatType: return say(out, kBadFormatType, p.text.data());
    case Fault::kWrongDataCount: out << kWrongDataCount; return;
    case Fault::kUnknownDefine: return say(out, kUnknownDefine, p.text.data());
    case Fault::kOutOfMemory: out << kOutOfMemory; return;
  }
}

}  // namespace mrnx::driver
