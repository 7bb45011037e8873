// `mrnxtool decompile FILE -o DIR`: writes DIR/mrnxdata.def and its included files. Nothing
// is written when any payload cannot be written back; every such payload or string is
// reported and the status is 1.
#include <filesystem>
#include <system_error>

#include "tool/arguments.h"
#include "tool/command.h"
#include "tool/definition_writer.h"

namespace mrnx::tool {
namespace {

constexpr const char* kDefinitionName = "mrnxdata.def";

}  // namespace

int runDecompile(CommandContext& context) {
  Arguments args;
  std::string error;
  if (!parseArguments(context.args, ArgumentGrammar{{}, {'o'}}, &args, &error)) {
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

  Definition definition;
  std::vector<std::string> problems;
  if (!writeDefinition(file, &definition, &problems)) {
    for (const std::string& p : problems) fileError(context, path, p, kExitUnsound);
    return fileError(context, path, "nothing written", kExitUnsound);
  }
  std::error_code ec;
  std::filesystem::create_directories(*dir, ec);
  if (ec) return fileError(context, *dir, ec.message(), kExitTrouble);
  for (const IncludeFile& include : definition.includes) {
    std::filesystem::path target = std::filesystem::path(*dir) / include.name;
    if (int status = writeOutputFile(context, target.string(), include.text); status != kExitOk) {
      return status;
    }
  }
  std::filesystem::path target = std::filesystem::path(*dir) / kDefinitionName;
  return writeOutputFile(context, target.string(), definition.text);
}

}  // namespace mrnx::tool
