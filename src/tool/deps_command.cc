// `mrnxtool deps DEF [-dSYM ...] [-n] [-o OUT]`: prints "OUT: DEF INCLUDE ...". Included files
// are named as the definition file names them (the compiler opens them from its working
// folder) and are listed whether or not they exist, so make rebuilds once they appear. -n is
// taken for symmetry with the compiler: it changes no line that is read.
#include "reader/data_file.h"
#include "tool/arguments.h"
#include "tool/command.h"
#include "tool/dependency_scan.h"
#include "tool/make_rule.h"

namespace mrnx::tool {

int runDeps(CommandContext& context) {
  Arguments args;
  std::string error;
  if (!parseArguments(context.args, ArgumentGrammar{{"-n"}, {'o', 'd'}}, &args, &error)) {
    return usageError(context, error);
  }
  if (args.positional.size() != 1) {
    return usageError(context, args.positional.empty() ? "missing operand" : "too many operands");
  }
  const std::string& def = args.positional[0];
  std::vector<std::uint8_t> bytes;
  if (!reader::readFileBytes(def, &bytes, &error)) {
    return fileError(context, def, error, kExitTrouble);
  }
  std::vector<std::string> symbols;
  if (auto it = args.values.find('d'); it != args.values.end()) symbols = it->second;
  std::vector<std::string> includes;
  std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!scanDependencies(raw, symbols, &includes, &error)) {
    return fileError(context, def, error, kExitUnsound);
  }
  std::vector<std::string> prerequisites = {def};
  prerequisites.insert(prerequisites.end(), includes.begin(), includes.end());
  const std::string* out = args.last('o');
  context.out << makeRule(out != nullptr ? *out : "mrnx.dat", prerequisites);
  return kExitOk;
}

}  // namespace mrnx::tool
