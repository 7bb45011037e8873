// The compiler's own option grammar for the mrnxtool commands that stand in for a compiler
// run (deps, check), so that one flags variable feeds mrnxc and mrnxtool alike: -dSYM, -n,
// -iFILE, -oFILE and -?, each with '/' or '-' first, the letter in any case and the value
// attached. Arguments are taken from the last to the first, as mrnxc takes them.
#ifndef MRNX_TOOL_COMPILER_OPTIONS_H_
#define MRNX_TOOL_COMPILER_OPTIONS_H_

#include <span>
#include <string>
#include <vector>

namespace mrnx::tool {

struct CompilerOptions {
  std::string inputName = "mrnxdata.def";
  std::string outputName = "mrnx.dat";
  bool compression = true;
  std::vector<std::string> symbols;  // as mrnxc lists them: the reverse of the command line
  bool usageAsked = false;           // -? was reached; the arguments left of it were not read
};

// Reads `args` as mrnxc would: the first of repeated -i or -o wins, -nfoo is -n, -? stops the
// reading. Anything else (a bare word, "-", "--x", an unknown letter) is refused with a
// message naming the argument; as with mrnxc, the arguments left of it are not read.
[[nodiscard]] bool parseCompilerOptions(std::span<const std::string> args, CompilerOptions* options,
                                        std::string* error);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_COMPILER_OPTIONS_H_
