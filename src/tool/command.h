// What every mrnxtool subcommand gets and gives: its arguments, the two output streams, the
// exit codes, and the helpers that print diagnostics as "mrnxtool: FILE: message". Used by
// the command table and by each subcommand.
#ifndef MRNX_TOOL_COMMAND_H_
#define MRNX_TOOL_COMMAND_H_

#include <cstdint>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/mapped_file.h"
#include "reader/data_file.h"

namespace mrnx::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUnsound = 1;  // the file is unsound, or differs
inline constexpr int kExitTrouble = 2;  // usage or I/O trouble

struct CommandContext {
  std::string_view name;          // the subcommand, for usage messages
  std::vector<std::string> args;  // the arguments after the subcommand's name
  std::istream& in;               // where a data file named "-" is read from
  std::ostream& out;
  std::ostream& err;
};

using CommandFunction = int (*)(CommandContext& context);

// "mrnxtool: NAME: message" and the hint to --help; returns kExitTrouble.
int usageError(CommandContext& context, std::string_view message);
// Prints the help of the command `context.name` on `out`; returns kExitOk.
int showCommandHelp(CommandContext& context);
// "mrnxtool: FILE: message"; returns `code`.
int fileError(CommandContext& context, std::string_view file, std::string_view message, int code);

// Maps the data file at `path` (a stream is read, never past what a data file can hold), or
// reads standard input for "-"; on failure prints the diagnostic and returns kExitTrouble,
// else kExitOk.
int readInputFile(CommandContext& context, const std::string& path, fileio::MappedFile* file);

// Opens the data file at `path` ("-": standard input) for a subcommand; on failure prints the
// diagnostic and returns kExitTrouble (unreadable) or kExitUnsound (not a sound data file), else
// kExitOk.
int openDataFile(CommandContext& context, const std::string& path, reader::DataFile* file);

// Writes `bytes` as the whole file at `path`, put in place only when every byte is written
// (the compiler's own temporary-file-then-rename output). On failure prints the diagnostic
// and returns kExitTrouble.
int writeOutputFile(CommandContext& context, const std::string& path, std::string_view bytes);

// The two failures of writing an output file, after "mrnxtool: FILE: ".
inline constexpr std::string_view kCannotOpenOutput = "cannot be opened for writing";
inline constexpr std::string_view kCannotWriteOutput = "could not be written";

// Writes the payload of subentry `sub` of `file` (read from `path`), decoded or, with
// `stored`, as stored, to `out` ("-": standard output) as it is decoded. Nothing is written
// when the payload is damaged. Returns the exit status, having printed any diagnostic.
int writePayload(CommandContext& context, const std::string& path, const reader::DataFile& file,
                 const reader::Subentry& sub, bool stored, const std::string& out);

// What verify prints for the bytes of the file `name`: every fault on `err`, or the summary
// on `out`; returns kExitUnsound or kExitOk.
int reportCheck(std::string_view name, std::span<const std::uint8_t> bytes, std::ostream& out,
                std::ostream& err);

int runList(CommandContext& context);
int runShow(CommandContext& context);
int runExtract(CommandContext& context);
int runVerify(CommandContext& context);
int runDecompile(CommandContext& context);
int runDeps(CommandContext& context);
int runCheck(CommandContext& context);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_COMMAND_H_
