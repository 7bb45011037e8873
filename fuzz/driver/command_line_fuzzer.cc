// Fuzz target: the input split at line ends into command-line arguments, read by both parsers
// of the compiler's options: mrnxc's own (takeOptions) and the one mrnxtool's deps and check
// commands use (parseCompilerOptions). One flags variable feeds both programs, so they must
// agree: the same arguments refused, -? reached in the same cases, and otherwise the same
// input and output names, compression switch and symbols. The subcommands' general parser
// reads the arguments too, for the crash checks and the sanity of what it returns.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/exit_codes.h"
#include "driver/options.h"
#include "fuzz_check.h"
#include "tool/arguments.h"
#include "tool/compiler_options.h"

namespace {

using mrnx::fuzz::require;

std::vector<std::string> splitLines(std::string_view input) {
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    args.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

bool fromArguments(const std::string& text, const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> args =
      splitLines(std::string_view(reinterpret_cast<const char*>(data), size));
  // The system hands mrnxc NUL-terminated arguments: each ends at its first zero byte.
  std::vector<std::string> cut;
  cut.reserve(args.size());
  for (const std::string& arg : args) cut.emplace_back(arg.c_str());
  std::vector<const char*> argv{"mrnxc"};
  for (const std::string& arg : cut) argv.push_back(arg.c_str());
  argv.push_back(nullptr);

  mrnx::driver::RunOptions compiler;
  std::ostringstream echoes;
  const int rc =
      mrnx::driver::takeOptions(static_cast<int>(argv.size() - 1), argv.data(), &compiler, echoes);
  mrnx::tool::CompilerOptions tool;
  std::string error;
  const bool parsed = mrnx::tool::parseCompilerOptions(cut, &tool, &error);
  require(parsed == (rc != mrnx::driver::kExitBadParameter),
          "both parsers refuse the same arguments");
  if (parsed) {
    require(tool.usageAsked == (rc == mrnx::driver::kExitUsage), "both parsers reach -? alike");
    if (!tool.usageAsked) {
      require(rc == mrnx::driver::kExitOk, "mrnxc goes on where the tool's parser does");
      require(tool.inputName == compiler.inputName, "both parsers take the same input name");
      require(tool.outputName == compiler.outputName, "both parsers take the same output name");
      require(tool.compression == compiler.compression, "both parsers set compression alike");
      std::vector<std::string> symbols;
      for (const auto& symbol : compiler.symbols) symbols.push_back(symbol.text);
      require(tool.symbols == symbols, "both parsers define the same symbols in the same order");
    }
  } else {
    require(!error.empty(), "a refused command line has a message");
  }

  mrnx::tool::ArgumentGrammar grammar;
  grammar.flags = {"--json", "--all", "--force", "-n"};
  grammar.valued = {'o', 'd'};
  mrnx::tool::Arguments arguments;
  if (mrnx::tool::parseArguments(args, grammar, &arguments, &error)) {
    for (const std::string& word : arguments.positional) {
      require(fromArguments(word, args), "a positional word is one of the arguments");
    }
    for (const auto& [letter, values] : arguments.values) {
      require(grammar.valued.count(letter) != 0, "only valued options have values");
      for (const std::string& value : values) {
        require(fromArguments(value, args), "an option's value comes from the arguments");
      }
    }
  }
  return 0;
}
