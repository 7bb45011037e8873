// Every fixed text that mrnxc prints, in one table, and the one helper that prints them.
// All output goes to the run's standard output stream; numbers are printed with %lld.
#ifndef MRNX_DRIVER_MESSAGES_H_
#define MRNX_DRIVER_MESSAGES_H_

#include <ostream>

namespace mrnx::driver {

// The run.
inline constexpr char kBanner[] = "Mornax+/066 Datafile Compiler\nBy Quillmoor";
// The adjacent literals join into one format with a single %s; the leading line breaks are needed
// after a text such as kBanner, which ends without one.
inline constexpr char kUsage[] =
    "\n\nUsage: %s [-dsymbol][-n][-ifilename][-ofilename]\n\n"
    "       -d define symbol\n"
    "       -n No compression\n"
    "       -i Specify input file name\n"
    "       -o Specify output file name\n";
// This text and the three after it begin with a line break and end without one, so whatever is
// printed next must bring its own.
inline constexpr char kUnknownParameter[] = "\nUnknown command-line parameter: %s";
inline constexpr char kDefineEcho[] = "\nDefine: %s";
inline constexpr char kNoCompressionEcho[] = "\nNo compression.";
inline constexpr char kUsingFiles[] = "\nUsing input data file: %s\nUsing output data file: %s";
inline constexpr char kCannotRead[] = "\ncould not open %s for read\n";
inline constexpr char kCannotWrite[] = "\ncould not open %s for write\n";
inline constexpr char kWriteFailed[] = "\nCould not write %s\n";
inline constexpr char kDone[] = "\ndone.\n";
inline constexpr char kOutOfMemory[] = "Out of memory.";

// Pass one.
inline constexpr char kPassOne[] = "\n\nPass one...\n";
// %lld reads a long long, and a variadic call does not widen an int to it, so the line number must
// be passed as long long.
inline constexpr char kLineTooLong[] = "%lld: Line too long\n";
inline constexpr char kUnknownCommand[] = "%lld:Unknown command: %s\n";
// The precision is an int passed right before the line's pointer: with 2 and "DB x" the
// parentheses hold DB. The line needs no terminating zero within that length.
inline constexpr char kInvalidLine[] = "%lld:Invalid %s (%.*s)\n";  // command name, raw line
inline constexpr char kWithoutSubentry[] = "%lld:%s without SUBENTRY\n";
inline constexpr char kNotInProperSubentry[] = "%lld:%s not in proper SUBENTRY\n";
inline constexpr char kEndentWithOpenSubentry[] = "%lld:ENDENT with open SUBENTRY\n";
inline constexpr char kEndentWithoutEntry[] = "%lld:ENDENT with no ENTRY\n";
inline constexpr char kSubentryWithoutEntry[] = "%lld:SUBENTRY with no ENTRY\n";
inline constexpr char kInvalidSubentryType[] = "%lld:Invalid SUBENTRY type: %s\n";
inline constexpr char kEndsubWithoutSubentry[] = "%lld:ENDSUB with no ENTRY\n";
inline constexpr char kSecondFormat[] = "%lld:Only one FORMAT per SUBENTRY\n";
inline constexpr char kDataBeforeFormat[] = "%lld:DATA before FORMAT\n";

// Pass two.
inline constexpr char kPassTwo[] = "Pass two...\n";
inline constexpr char kEntryNotFound[] = "Could not find entry %lld\n";
inline constexpr char kSubentryNotFound[] = "Could not find subentry in entry %lld\n";
inline constexpr char kEndOfSubentryNotFound[] = "Could not find end of subentry in entry %lld\n";
// The %d takes one of the kInternal numbers below, then come two long long values: 3, 7 and 2
// print "Internal error 3 in entry 7:2".
inline constexpr char kInternalError[] = "Internal error %d in entry %lld:%lld\n";
inline constexpr char kCannotOpenInclude[] = "Could not open file: %s\n";
// The texts from here to kUnknownDefine end without a line break, unlike the pass two texts above.
inline constexpr char kCompressionError[] = "Error in compression.";
inline constexpr char kBadFormatType[] = "Bad format type: %s";
inline constexpr char kWrongDataCount[] = "Wrong number of DATA entries.";
inline constexpr char kUnknownDefine[] = "Unknown DEFINE: %s";

// The Internal error numbers: which body met a line it cannot place.
inline constexpr int kInternalStringBody = 1;
inline constexpr int kInternalLzwBody = 2;
inline constexpr int kInternalLzssBody = 3;
inline constexpr int kInternalRawDataBody = 4;
inline constexpr int kInternalFormattedBody = 5;
inline constexpr int kInternalBadCode = 6;

// Prints `format` with printf conversions to `out`.
void say(std::ostream& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_MESSAGES_H_
