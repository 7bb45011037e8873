// The subcommand table and the top-level options. Usage and I/O trouble end with status 2,
// an unsound or differing file with 1; --help and --version print on stdout and end with 0.
#include "tool/command_table.h"

#include <string_view>

#include "tool/command.h"

#ifndef MRNX_VERSION
#define MRNX_VERSION "0.0.0"
#endif

namespace mrnx::tool {
namespace {

struct Command {
  std::string_view name;
  std::string_view usage;  // the arguments after the name
  std::string_view help;   // one line
  CommandFunction run;
};

constexpr Command kCommands[] = {
    {"list", "FILE [--json]", "one row per subentry: kind, stored and uncompressed length, ratio",
     runList},
    {"show", "FILE N[:K]", "the decoded content of entry N or subentry N:K", runShow},
    {"extract", "FILE N:K [-o OUT|-] [--stored]", "the payload bytes of subentry N:K", runExtract},
    {"verify", "FILE", "check every invariant and decode every payload; exit 1 on any fault",
     runVerify},
    {"decompile", "FILE -o DIR", "write DIR/mrnxdata.def that compiles back to the same bytes",
     runDecompile},
    {"deps", "DEF [-dSYM ...] [-n] [-o OUT]", "the make rule naming the files DEF reads", runDeps},
    {"check", "[-dSYM] [-n] [-iDEF] [--json|--sarif] [-W...] [--max-errors=N]",
     "every fault of a definition file as FILE:LINE:COLUMN, and warnings for silent traps",
     runCheck},
};

constexpr std::string_view kExamples =
    "Examples:\n"
    "  mrnxtool list mrnx.dat                 what the file holds\n"
    "  mrnxtool list --json mrnx.dat          the same as JSON Lines\n"
    "  mrnxtool show mrnx.dat 3               every subentry of entry 3\n"
    "  mrnxtool extract mrnx.dat 3:2 -o out   subentry 3:2, decoded, into out\n"
    "  mrnxtool verify mrnx.dat               check the file before shipping it\n"
    "  mrnxtool decompile mrnx.dat -o src     src/mrnxdata.def, ready for mrnxc\n"
    "  mrnxtool deps mrnxdata.def -dDEMO      mrnx.dat: mrnxdata.def and its includes\n";

void printHelp(std::ostream& out) {
  out << "Usage: mrnxtool COMMAND ARGS...\n"
         "       mrnxtool COMMAND --help\n"
         "Looks inside mrnx data files, checks them and turns them back into definition "
         "files.\n\nCommands:\n";
  for (const Command& c : kCommands) {
    std::string line = "  " + std::string(c.name) + " " + std::string(c.usage);
    out << line << "\n      " << c.help << "\n";
  }
  out << "\nOptions:\n"
         "  --help      show this help and exit\n"
         "  --version   show the version and exit\n\n"
      << kExamples
      << "\nExit status: 0 ok, 1 the file is unsound or differs, 2 usage or I/O trouble.\n";
}

}  // namespace

int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "mrnxtool: missing command\nTry 'mrnxtool --help'.\n";
    return kExitTrouble;
  }
  const std::string& first = args.front();
  if (first == "--help" || first == "-h" || first == "help") {
    printHelp(out);
    return kExitOk;
  }
  if (first == "--version") {
    out << "mrnxtool (mrnx) " << MRNX_VERSION << "\n";
    return kExitOk;
  }
  for (const Command& c : kCommands) {
    if (c.name != first) continue;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    for (const std::string& a : rest) {
      if (a == "--") break;
      if (a == "--help") {
        out << "Usage: mrnxtool " << c.name << " " << c.usage << "\n" << c.help << "\n";
        return kExitOk;
      }
    }
    CommandContext context{c.name, std::move(rest), out, err};
    return c.run(context);
  }
  err << "mrnxtool: unknown command '" << first << "'\nTry 'mrnxtool --help'.\n";
  return kExitTrouble;
}

}  // namespace mrnx::tool
