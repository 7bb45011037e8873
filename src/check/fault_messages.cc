// Names and messages of the faults, as the checker reports them.
#include "check/fault_messages.h"

#include "check/did_you_mean.h"
#include "deffile/commands.h"

namespace mrnx::check {
namespace {

using driver::Fault;

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The tail of a message, with its own leading "; ", or empty when nothing is near enough, so
// callers append it without a test. STRNG among the commands gives "; did you mean 'STRING'?".
std::string suggestion(std::string_view word, std::span<const std::string_view> candidates) {
  const std::string_view near = nearestKeyword(word, candidates);
  return near.empty() ? std::string() : "; did you mean " + quoted(near) + "?";
}

// Entry and subentry joined by a colon: entry 2, subentry 1 reads "2:1".
std::string subentryName(const driver::Problem& p) {
  return std::to_string(p.entry) + ":" + std::to_string(p.subentry);
}

// Why a line has the wrong number of tokens for its command.
std::string invalidLine(const driver::Problem& p) {
  // Held as a std::string so that the comparisons below go by spelling and + joins text.
  const std::string command = p.command;
  // The count includes the command itself, so 1 means a bare command. Without a source line it is
  // 0, and STRING and STRFILE then get the wording for a missing token.
  const int count = p.source != nullptr ? p.source->count() : 0;
  std::string why;
  if (command == "VERSION") {
    why = "VERSION takes exactly one number";
  } else if (command == "SUBENTRY") {
    why = "SUBENTRY needs its kind: STRING, RAWDATA, FORMATTED or a compressed kind";
  } else if (command == "STRING") {
    // `STRING Hello world` has three tokens and gets the advice about quotes; `STRING` alone has
    // one and is told that its text is missing.
    why = count < 2 ? "STRING needs its text (write {} for an empty string)"
                    : "STRING takes one token: put text with blanks in quotes";
  } else if (command == "STRFILE") {
    why = count < 2 ? "STRFILE needs a file name"
                    : "STRFILE takes one file name: put a name with blanks in quotes";
  } else if (command == "DEFINE") {
    why = "DEFINE takes a name and a value";
  } else if (command == "DB" || command == "DW" || command == "DD" || command == "DDU") {
    why = command + " needs at least one value";
  } else {
    // Whatever has no branch above ends here, so a command that takes arguments needs a branch of
    // its own, or its faulty lines are told that nothing may follow.
    why = command + " takes nothing after it";
  }
  return why;
}

std::string internalError(const driver::Problem& p) {
  // Settled first, because this message rests on the entry and subentry numbers alone and not on
  // p.text.
  if (p.internal == 6) return "subentry " + subentryName(p) + " has no valid kind";
  // p.text is copied because classifyCommand() wants a terminated C string, which a view does not
  // promise; the copy lives until the call has returned.
  const deffile::Command command = deffile::classifyCommand(std::string(p.text).c_str());
  // These three commands belong outside a subentry, so meeting one inside points to a missing
  // ENDSUB rather than to a command that does not suit the kind.
  if (command == deffile::Command::kSubentry || command == deffile::Command::kEntry ||
      command == deffile::Command::kVersion) {
    return std::string(p.text) + " inside subentry " + subentryName(p) +
           ", which is still open: its ENDSUB is missing";
  }
  return quoted(p.text) + " cannot stand in a " + std::string(kindName(p.kind)) + " subentry";
}

}  // namespace

std::string_view kindName(driver::SubentryType kind) {
  // As an unsigned number a negative code becomes huge, so the one comparison below catches codes
  // on either side of the table and they read as "invalid".
  const auto code = static_cast<std::size_t>(kind);
  return code < kKindKeywords.size() ? kKindKeywords[code] : "invalid";
}

std::string commentHint(const deffile::LinePreparer& line) {
  // Starts at 1 to pass over the command. Only a token that begins with ';' counts: `ENDSUB ;
  // done` gets the hint, while a token such as a;b does not.
  for (int i = 1; i < line.count(); ++i) {
    if (line.token(i)[0] == ';') {
      // Begins with a blank, since faultMessage() appends it straight to a finished sentence.
      return " (comments are whole lines: a ';' after the command is read as part of the line)";
    }
  }
  return {};
}

std::string_view faultName(Fault fault) {
  // There is no default case, so a compiler that checks switches over enums can point out a fault
  // added without a name. The return after the switch serves values that match no case.
  switch (fault) {
    case Fault::kLineTooLong: return "line-too-long";
    case Fault::kUnknownCommand: return "unknown-command";
    case Fault::kInvalidLine: return "invalid-line";
    case Fault::kWithoutSubentry: return "outside-subentry";
    case Fault::kNotInProperSubentry: return "wrong-subentry-kind";
    case Fault::kEndentWithOpenSubentry: return "endent-in-subentry";
    case Fault::kEndentWithoutEntry: return "endent-outside-entry";
    case Fault::kSubentryWithoutEntry: return "subentry-outside-entry";
    case Fault::kInvalidSubentryType: return "unknown-kind";
    case Fault::kEndsubWithoutSubentry: return "endsub-outside-subentry";
    case Fault::kSecondFormat: return "second-format";
    case Fault::kDataBeforeFormat: return "data-before-format";
    case Fault::kEntryNotFound: return "entry-not-found";
    case Fault::kSubentryNotFound: return "subentry-not-found";
    case Fault::kEndOfSubentryNotFound: return "unclosed-subentry";
    case Fault::kInternalError: return "line-in-open-subentry";
    case Fault::kCannotOpenInclude: return "include-not-readable";
    case Fault::kCompressionError: return "not-compressible";
    case Fault::kBadFormatType: return "unknown-field-type";
    case Fault::kWrongDataCount: return "data-count";
    case Fault::kUnknownDefine: return "unknown-define";
    case Fault::kOutOfMemory: return "out-of-memory";
  }
  return "fault";
}

std::string faultMessage(const driver::Problem& p, std::span<const std::string_view> defines) {
  // Worked out once for the three messages that end with it: an invalid line, a wrong DATA count
  // and an unknown DEFINE. p.source may be null, as when the sink words a fault whose line it
  // could not find again; the hint is then empty.
  const std::string hint = p.source != nullptr ? commentHint(*p.source) : std::string();
  switch (p.fault) {
    case Fault::kLineTooLong: return "line longer than the 88 characters a line may hold";
    case Fault::kUnknownCommand:
      return "unknown command " + quoted(p.text) + suggestion(p.text, kCommandKeywords);
    case Fault::kInvalidLine: return invalidLine(p) + hint;
    case Fault::kWithoutSubentry: return std::string(p.command) + " outside any SUBENTRY";
    case Fault::kNotInProperSubentry:
      // Asked first because kindName() would put the word "invalid" where the sentence below
      // expects a keyword.
      if (p.kind == driver::SubentryType::kInvalid) {
        return std::string(p.command) + " cannot stand in a subentry of unknown kind";
      }
      return std::string(p.command) + " cannot stand in a " + std::string(kindName(p.kind)) +
             " subentry";
    case Fault::kEndentWithOpenSubentry: return "ENDENT while a SUBENTRY is open (ENDSUB missing)";
    case Fault::kEndentWithoutEntry: return "ENDENT with no ENTRY open";
    case Fault::kSubentryWithoutEntry: return "SUBENTRY outside any ENTRY";
    case Fault::kInvalidSubentryType:
      return "unknown SUBENTRY kind " + quoted(p.text) + suggestion(p.text, kKindKeywords);
    case Fault::kEndsubWithoutSubentry: return "ENDSUB with no SUBENTRY open";
    case Fault::kSecondFormat: return "a second FORMAT in one subentry (only one is allowed)";
    case Fault::kDataBeforeFormat: return "DATA before the subentry's FORMAT";
    case Fault::kEntryNotFound:
      return "entry " + std::to_string(p.entry) + " cannot be found again by pass two";
    case Fault::kSubentryNotFound:
      return "subentry " + subentryName(p) + " cannot be found again by pass two";
    case Fault::kEndOfSubentryNotFound:
      return "subentry " + subentryName(p) + " is never closed: the file ends before its ENDSUB";
    case Fault::kInternalError: return internalError(p);
    case Fault::kCannotOpenInclude: return "cannot open include file " + quoted(p.text);
    case Fault::kCompressionError:
      return "the strings of this " + std::string(kindName(p.kind)) +
             " subentry cannot be compressed";
    case Fault::kBadFormatType:
      // The suggestion may be empty, so the four types are listed in any case.
      return "unknown FORMAT field type " + quoted(p.text) + suggestion(p.text, kFieldKeywords) +
             " (the types are CHAR, INT, LONG and IGNORE)";
    case Fault::kWrongDataCount:
      // Each number picks its own plural: 1 value against 3 fields reads "DATA gives 1 value for
      // the 3 fields of the FORMAT line". The hint follows because a remark begun with ';' behind
      // the values is read as part of the line.
      return "DATA gives " + std::to_string(p.count) + " value" + (p.count == 1 ? "" : "s") +
             " for the " + std::to_string(p.expected) + " field" + (p.expected == 1 ? "" : "s") +
             " of the FORMAT line" + hint;
    case Fault::kUnknownDefine:
      return quoted(p.text) + " names no DEFINE above it in this subentry" +
             suggestion(p.text, defines) + hint;
    case Fault::kOutOfMemory: return "out of memory";
  }
  return "fault";
}

}  // namespace mrnx::check
