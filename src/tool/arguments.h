// The argument parser shared by the subcommands: positional words, flags such as --json, and
// options with a value given as "-o OUT", "-oOUT", "--output=OUT" or "--output OUT" (and
// "-dSYM", which may repeat). "--" ends the options; a lone "-" is a positional word (standard
// input or output). Used by every subcommand but deps, which takes the compiler's grammar.
#ifndef MRNX_TOOL_ARGUMENTS_H_
#define MRNX_TOOL_ARGUMENTS_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mrnx::tool {

struct ArgumentGrammar {
  std::set<std::string> flags;  // "--json", "-n", ...
  std::set<char> valued;        // short options that take a value: 'o', 'd'
};

struct Arguments {
  std::vector<std::string> positional;
  std::set<std::string> flags;
  std::map<char, std::vector<std::string>> values;  // in command-line order

  bool has(const std::string& flag) const { return flags.count(flag) != 0; }
  // The last value of option `letter`, or null when it was not given.
  const std::string* last(char letter) const;
};

[[nodiscard]] bool parseArguments(const std::vector<std::string>& args,
                                  const ArgumentGrammar& grammar, Arguments* parsed,
                                  std::string* error);

// Parses "N" or "N:K" (decimal, from 1); k is 0 when ":K" is absent and `allowEntryOnly`.
[[nodiscard]] bool parseAddress(const std::string& text, bool allowEntryOnly, std::uint32_t* n,
                                std::uint32_t* k);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_ARGUMENTS_H_
