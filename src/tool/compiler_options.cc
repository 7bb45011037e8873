// The compiler's option grammar for the tool. It mirrors mrnxc's own reading option by option;
// the two are compared on a table of command lines by the tool tests.
#include "tool/compiler_options.h"

namespace mrnx::tool {
namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool parseCompilerOptions(std::span<const std::string> args, CompilerOptions* options,
                          std::string* error) {
  *options = CompilerOptions();
  for (std::size_t i = args.size(); i-- > 0;) {
    const std::string& arg = args[i];
    if (arg.empty() || (arg[0] != '/' && arg[0] != '-')) {
      *error =
          "'" + arg + "' is not a compiler option (-dSYM, -n, -iFILE, -oFILE, values attached)";
      return false;
    }
    std::string value = arg.size() > 2 ? arg.substr(2) : std::string();
    switch (arg.size() > 1 ? lowerAscii(arg[1]) : '\0') {
      case '?': options->usageAsked = true; return true;
      case 'd': options->symbols.push_back(value); break;
      case 'i': options->inputName = value; break;
      case 'n': options->compression = false; break;
      case 'o': options->outputName = value; break;
      default: *error = "unknown compiler option '" + arg + "'"; return false;
    }
  }
  return true;
}

}  // namespace mrnx::tool
