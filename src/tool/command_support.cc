// Diagnostics and file opening shared by the subcommands, so every message has the form
// "mrnxtool: FILE: message" and every status follows the same rule.
#include "fileio/output_target.h"
#include "tool/command.h"

namespace mrnx::tool {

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
  if (!target.open(path))
    return fileError(context, path, "cannot be opened for writing", kExitTrouble);
  if (!target.commit(bytes)) return fileError(context, path, "could not be written", kExitTrouble);
  return kExitOk;
}

int openDataFile(CommandContext& context, const std::string& path, reader::DataFile* file) {
  std::string error;
  switch (reader::DataFile::openPath(path, file, &error)) {
    case reader::OpenResult::kOk: return kExitOk;
    case reader::OpenResult::kIoError: return fileError(context, path, error, kExitTrouble);
    case reader::OpenResult::kMalformed: return fileError(context, path, error, kExitUnsound);
  }
  return kExitTrouble;
}

}  // namespace mrnx::tool
