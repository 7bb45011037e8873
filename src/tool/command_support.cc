// Diagnostics and file opening shared by the subcommands, so every message has the form
// "mrnxtool: FILE: message" and every status follows the same rule.
#include <utility>

#include "fileio/output_target.h"
#include "tool/command.h"

namespace mrnx::tool {

// Turns failures into a message on the error stream plus the exit status to hand back, so a
// subcommand can report and leave in one return statement. openDataFile first gets the bytes
// through readInputFile, from a mapped file or the input stream, and then gives them to the
// reader's parser. A failure of the first step ends in kExitTrouble, a failure of the second in
// kExitUnsound.
int usageError(CommandContext& context, std::string_view message) {
  context.err << "mrnxtool: " << context.name << ": " << message << "\n"
              << "Try 'mrnxtool " << context.name << " --help'.\n";
  return kExitTrouble;
}

int fileError(CommandContext& context, std::string_view file, std::string_view message, int code) {
  context.err << "mrnxtool: " << file << ": " << message << "\n";
  return code;
}

int writeOutputFile(CommandContext& context, const std::string& path, std::string_view bytes) {
  fileio::OutputTarget target;
  if (!target.open(path)) return fileError(context, path, kCannotOpenOutput, kExitTrouble);
  if (!target.commit(bytes)) return fileError(context, path, kCannotWriteOutput, kExitTrouble);
  return kExitOk;
}

int readInputFile(CommandContext& context, const std::string& path, fileio::MappedFile* file) {
  std::string error;
  if (path != "-") {
    if (reader::mapDataFile(path, file, &error)) return kExitOk;
    return fileError(context, path, error, kExitTrouble);
  }
  std::istream& in = context.in;
  auto read = [&in](std::uint8_t* into, std::size_t size, std::size_t* got) {
    in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(size));
    *got = static_cast<std::size_t>(in.gcount());
    // A short read at the end of input sets eofbit and failbit but not badbit, so it still counts
    // as success, with *got below size and possibly 0.
    return !in.bad();
  };
  if (reader::readDataFileStream(read, file, &error)) return kExitOk;
  // badbit tells a failing stream apart from input the reader refused, whose own message is then
  // used.
  return fileError(context, path, in.bad() ? std::string("error reading standard input") : error,
                   kExitTrouble);
}

int openDataFile(CommandContext& context, const std::string& path, reader::DataFile* file) {
  fileio::MappedFile mapped;
  if (int status = readInputFile(context, path, &mapped); status != kExitOk) return status;
  std::string error;
  if (!reader::DataFile::open(std::move(mapped), file, &error)) {
    return fileError(context, path, error, kExitUnsound);
  }
  return kExitOk;
}

}  // namespace mrnx::tool
