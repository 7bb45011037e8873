// `mrnxtool decompile FILE -o DIR [--force]`: writes DIR/mrnxdata.def and its included files.
// Nothing is written when a payload cannot be written back byte for byte: the first such
// payload or string is reported and the status is 1. The files are built in a temporary folder
// beside DIR and moved into place as a whole, so a failure leaves no partial set. A folder that
// holds anything is refused unless --force, which replaces its mrnx files as a set, the definition
// file last, and removes the included files of earlier runs.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "fileio/output_target.h"
#include "fileio/temporary_folder.h"
#include "tool/arguments.h"
#include "tool/command.h"
#include "tool/definition_writer.h"
#include "tool/spill_file.h"

namespace mrnx::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefinitionName = "mrnxdata.def";

// An included file decompile writes: eN_K_I.txt, N, K and I decimal numbers.
bool isIncludeName(std::string_view name) {
  if (!name.starts_with('e') || !name.ends_with(".txt")) return false;
  name = name.substr(1, name.size() - 5);
  for (int part = 0; part < 3; ++part) {
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    if (digits == 0) return false;
    name.remove_prefix(digits);
    if (part < 2) {
      if (!name.starts_with('_')) return false;
      name.remove_prefix(1);
    }
  }
  return name.empty();
}

// Moves the new files into the existing folder `target`: the included files, then the
// removal of included files no longer named, then the definition file.
int replaceFiles(CommandContext& context, fileio::TemporaryFolder& temp, const fs::path& target,
                 const std::vector<std::string>& names) {
  const std::size_t definition = names.size() - 1;
  for (std::size_t i = 0; i < definition; ++i) {
    if (!temp.moveFile(i, target.string())) {
      return fileError(context, (target / names[i]).string(), "could not be written", kExitTrouble);
    }
  }
  std::error_code ec;
  std::vector<fs::path> stale;
  for (const auto& item : fs::directory_iterator(target, ec)) {
    const std::string name = item.path().filename().string();
    if (isIncludeName(name) && std::find(names.begin(), names.end(), name) == names.end()) {
      stale.push_back(item.path());
    }
  }
  for (const fs::path& path : stale) fs::remove(path, ec);
  if (!temp.moveFile(definition, target.string())) {
    return fileError(context, (target / kDefinitionName).string(), "could not be written",
                     kExitTrouble);
  }
  return kExitOk;
}

}  // namespace

int runDecompile(CommandContext& context) {
  Arguments args;
  std::string error;
  if (!parseArguments(context.args, ArgumentGrammar{{"--force"}, {'o'}}, &args, &error)) {
    return usageError(context, error);
  }
  if (args.positional.size() != 1) {
    return usageError(context, args.positional.empty() ? "missing operand" : "too many operands");
  }
  const std::string* dir = args.last('o');
  if (dir == nullptr) return usageError(context, "missing -o DIR");
  const std::string& path = args.positional[0];
  reader::DataFile file;
  if (int status = openDataFile(context, path, &file); status != kExitOk) return status;

  // The definition text goes to an anonymous file as it is written, so that memory holds the
  // data file and the included texts but never the whole definition file.
  SpillFile spill;
  if (!spill.open()) return fileError(context, *dir, "cannot be created", kExitTrouble);
  Definition definition;
  definition.spill = [&spill](std::string_view text) { spill.write(text); };
  std::string problem;
  if (!writeDefinition(file, &definition, &problem)) {
    fileError(context, path, problem, kExitUnsound);
    return fileError(context, path, "nothing written", kExitUnsound);
  }

  fs::path target = fs::path(*dir).lexically_normal();
  if (!target.has_filename() && target.has_parent_path()) target = target.parent_path();
  std::error_code ec;
  const bool exists = fs::exists(fs::symlink_status(target, ec));
  if (exists && !fs::is_directory(target, ec)) {
    return fileError(context, *dir, "not a folder", kExitTrouble);
  }
  const bool empty = !exists || fs::is_empty(target, ec);
  if (!empty && !args.has("--force")) {
    return fileError(context, *dir, "folder is not empty (--force replaces its mrnx files)",
                     kExitTrouble);
  }
  // A bare folder name has no parent to make; the status look-up above may have left an
  // error for a target that does not exist yet, which is not one.
  ec.clear();
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) return fileError(context, *dir, ec.message(), kExitTrouble);

  std::vector<std::string> names;
  for (const IncludeFile& include : definition.includes) names.push_back(include.name);
  names.push_back(kDefinitionName);
  fileio::TemporaryFolder temp;
  if (!temp.create(target.string(), names)) {
    return fileError(context, *dir, "cannot be created", kExitTrouble);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    bool written;
    if (i < definition.includes.size()) {
      fileio::OutputTarget output;
      written = output.open(temp.pathOf(i)) && output.commit(definition.includes[i].text);
    } else {
      written = spill.copyTo(temp.pathOf(i));
    }
    if (!written) {
      return fileError(context, (target / names[i]).string(), "could not be written", kExitTrouble);
    }
  }
  if (empty) {
    if (!temp.moveTo(target.string())) {
      return fileError(context, *dir, "could not be written", kExitTrouble);
    }
    return kExitOk;
  }
  return replaceFiles(context, temp, target, names);
}

}  // namespace mrnx::tool
