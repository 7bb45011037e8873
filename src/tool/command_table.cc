// The subcommand table and the top-level options. Usage and I/O trouble end with status 2,
// an unsound or differing file with 1; --help and --version print on stdout and end with 0.
// Each command's help explains every option it takes; the man page says the same.
#include "tool/command_table.h"

#include <iostream>
#include <string_view>

#include "tool/command.h"

#ifndef MRNX_VERSION
// Maps the first argument to a row of a constant table and runs that row's function, or answers a
// help or version request itself. runTool looks for an empty argument list, then the top-level
// options, then the command name, and last for a help request among the remaining arguments. The
// same rows feed the general help, the help of one command and the dispatch, so a new row shows up
// in all three. The caller supplies the streams, which travel on to the function in a
// CommandContext.
#define MRNX_VERSION "0.0.0"
#endif

namespace mrnx::tool {
namespace {

// Rows are filled by position, so the field order must match the initialisers in kCommands. The
// first four fields share one type: swapping two of them still compiles and shows only in the help
// text or in a failed look-up.
struct Command {
  std::string_view name;
  std::string_view usage;    // the arguments after the name
  std::string_view summary;  // one line
  // Printed as it stands, directly before kHelpOption, so a text that is not empty has to end in a
  // line break. verify leaves it empty, and its option list is then the help line alone.
  std::string_view options;  // the option list of `mrnxtool NAME --help`
  CommandFunction run;
};

// Kept out of the rows because printCommandHelp appends it to whatever options a command has.
constexpr std::string_view kHelpOption = "  -h, --help         show this help and exit\n";

// The order here is the order in the general help. Names must be unique, since findCommand stops
// at the first match and a second row of the same name would be listed but never run.
constexpr Command kCommands[] = {
    {"list", "[--json] FILE...",
     "one row per subentry: kind, stored and uncompressed length, ratio",
     "      --json         one JSON object per line (JSON Lines), the totals last\n", runList},
    {"show", "FILE N[:K] [--all]", "the decoded content of entry N or subentry N:K",
     "      --all          print all of a large payload; without it the first 64 KiB\n"
     "                     are printed and a note says what is left out\n",
     runShow},
    {"extract", "FILE N:K [-o OUT] [--stored]", "the payload bytes of subentry N:K",
     "  -o, --output=OUT   write the bytes to OUT, put in place only once complete;\n"
     "                     without -o, or with -o -, they go to standard output\n"
     "      --stored       the bytes as stored in the file (compressed kinds still\n"
     "                     compressed); without it, the bytes the compiler was fed\n",
     runExtract},
    {"verify", "FILE...", "check every invariant and decode every payload; exit 1 on any fault", "",
     runVerify},
    {"decompile", "FILE -o DIR [--force]",
     "write DIR/mrnxdata.def that compiles back to the same bytes; exit 1 if none can",
     "  -o, --output=DIR   the folder to write mrnxdata.def and its included files to;\n"
     "                     it is made when missing, and refused when it holds anything\n"
     "      --force        write into a folder that holds files: its mrnx files are\n"
     "                     replaced as a set, included files of earlier runs removed\n",
     runDecompile},
    {"deps", "[-dSYM]... [-n] [-iDEF] [-oOUT] [-MF FILE] [-MT TARGET] [-MP] [--base DIR]",
     "the make rule naming the files a compiler run with the same options reads",
     "  Compiler options, exactly as mrnxc takes them ('/' or '-', the letter in any\n"
     "  case, the value attached, the first of repeated -i or -o winning):\n"
     "  -dSYM              define SYM for IF and IFNOT lines\n"
     "  -n                 no compression (read no differently; taken so one flags\n"
     "                     variable feeds mrnxc and deps)\n"
     "  -iDEF              the definition file (default mrnxdata.def), read from the\n"
     "                     current folder as mrnxc reads it\n"
     "  -oOUT              the data file mrnxc writes (default mrnx.dat): the rule's\n"
     "                     target unless -MT is given\n"
     "  Options of deps:\n"
     "  -MF FILE           write the rule to FILE, put in place only once complete,\n"
     "                     instead of standard output\n"
     "  -MT TARGET         the rule's target, written as given (may repeat)\n"
     "  -MP                add an empty rule for every included file, so make does\n"
     "                     not stop when one is deleted\n"
     "      --base=DIR     the current folder as the build tool sees it: DIR/ is put\n"
     "                     in front of every relative name (not of -MT targets)\n"
     "  Included files are named as the definition file names them and are listed\n"
     "  whether or not they exist. Names are escaped for make and ninja; a name no rule\n"
     "  can hold (a line break, a tab) is an error naming its line.\n",
     runDeps},
    {"check", "[-dSYM]... [-n] [-iDEF] [-oOUT] [--json|--sarif] [-W...] [--max-errors=N]",
     "every fault of a definition file as FILE:LINE:COLUMN, and warnings for silent traps",
     "  Compiler options, exactly as mrnxc takes them ('/' or '-', the letter in any\n"
     "  case, the value attached, the first of repeated -i or -o winning):\n"
     "  -dSYM              define SYM for IF and IFNOT lines\n"
     "  -n                 no compression: compressed kinds are checked as plain ones\n"
     "  -iDEF              the definition file (default mrnxdata.def)\n"
     "  -oOUT              taken as mrnxc takes it; nothing is written\n"
     "  Options of check:\n"
     "      --json         one JSON object per diagnostic on standard output (JSON\n"
     "                     Lines): file, line, column, severity, name, message, exitCode\n"
     "      --sarif        one SARIF 2.1.0 log on standard output\n"
     "      --caret        the source line and a caret under each diagnostic, also when\n"
     "                     standard error is no terminal\n"
     "      --max-errors=N stop after N errors\n"
     "  -Wname, -Wno-name  turn a warning on or off; -Wall every warning\n"
     "  -Werror[=name]     make warnings (or one) errors; -Wno-error[=name] undoes it\n"
     "  Warnings: not-a-number, overflow, duplicate-define, unused-define,\n"
     "  long-include-line, nul-byte, empty, lone-symbol, and the note uncompressed (off\n"
     "  by default). Each error names the exit code mrnxc ends with on it. Status: 0 no\n"
     "  errors, 1 errors found, 2 usage or an unreadable definition file.\n",
     runCheck},
};

constexpr std::string_view kExamples =
    "Examples:\n"
    "  mrnxtool list mrnx.dat                 what the file holds\n"
    "  mrnxtool list --json mrnx.dat          the same as JSON Lines\n"
    "  mrnxtool show mrnx.dat 3               every subentry of entry 3\n"
    "  mrnxtool extract mrnx.dat 4:3 -o out   subentry 4:3, decoded, into out\n"
    "  mrnxtool verify mrnx.dat               check the file before shipping it\n"
    "  mrnxtool decompile mrnx.dat -o dec     dec/mrnxdata.def, ready for mrnxc\n"
    "  mrnxtool deps -dDEMO -MF mrnx.d        mrnx.dat: mrnxdata.def and its includes\n"
    "  mrnxtool check -dDEMO                  every fault of mrnxdata.def, located\n";

// Shared by both help printers. The numbers are typed out rather than taken from the kExit
// constants, so a change to those constants needs a change here as well.
constexpr std::string_view kExitStatus =
    "Exit status: 0 ok, 1 the file is unsound or differs, 2 usage or I/O trouble.\n";

void printHelp(std::ostream& out) {
  out << "Usage: mrnxtool COMMAND ARGS...\n"
         "       mrnxtool COMMAND --help\n"
         "Looks inside mrnx data files, checks them and turns them back into definition "
         "files.\n\nCommands:\n";
  for (const Command& c : kCommands) {
    out << "  " << c.name << " " << c.usage << "\n      " << c.summary << "\n";
  }
  out << "\nOptions:\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n\n"
      << kExamples << "\nA FILE of - is read from standard input.\n"
      << kExitStatus;
}

void printCommandHelp(const Command& c, std::ostream& out) {
  out << "Usage: mrnxtool " << c.name << " " << c.usage << "\n"
      << c.summary << "\n\nOptions:\n"
      << c.options << kHelpOption;
  if (c.usage.find("FILE") == 0 || c.usage.find(" FILE") != std::string_view::npos) {
    out << "\nA FILE of - is read from standard input.\n";
  }
  out << kExitStatus;
}

// Compares the whole name, case included: "list" matches, "List" and "lis" give nullptr. The
// pointer leads into the constant table, so it stays valid for the whole run and nobody frees it.
const Command* findCommand(std::string_view name) {
  for (const Command& c : kCommands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// True when the arguments ask for help: -h or --help before any "--". deps takes the
// compiler's grammar, where neither is an option, so the scan is sound for it too.
bool asksForHelp(const std::vector<std::string>& args) {
  // Only whole arguments count, and the first one that decides ends the scan: {"a.dat", "-h"}
  // gives true, {"--", "-h"} gives false at its first element. An empty list gives false.
  for (const std::string& a : args) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace

int showCommandHelp(CommandContext& context) {
  // runTool fills context.name from a table row, so the look-up succeeds for the contexts it
  // builds. For a name outside the table nothing is printed and the status is still kExitOk.
  if (const Command* c = findCommand(context.name)) printCommandHelp(*c, context.out);
  return kExitOk;
}

int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return runTool(args, std::cin, out, err);
}

int runTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err) {
  // Has to come first, because front() on an empty vector is undefined behaviour and the code
  // below relies on at least one argument.
  if (args.empty()) {
    err << "mrnxtool: missing command\nTry 'mrnxtool --help'.\n";
    return kExitTrouble;
  }
  const std::string& first = args.front();
  if (first == "--help" || first == "-h" || first == "help") {
    // "help list" prints the help of list. A bare "help", or "help" with an unknown name, falls
    // through to the general help and still ends with kExitOk, as does "--help list", since only
    // the word form looks at a second argument.
    if (first == "help" && args.size() > 1 && findCommand(args[1]) != nullptr) {
      printCommandHelp(*findCommand(args[1]), out);
    } else {
      printHelp(out);
    }
    return kExitOk;
  }
  if (first == "--version") {
    out << "mrnxtool (mrnx) " << MRNX_VERSION << "\n";
    return kExitOk;
  }
  const Command* c = findCommand(first);
  if (c == nullptr) {
    // usageError needs a CommandContext with a command name, and none exists at this point, so the
    // message is written directly and points to the general help.
    err << "mrnxtool: unknown command '" << first << "'\nTry 'mrnxtool --help'.\n";
    return kExitTrouble;
  }
  // Leaves out the command name, so functions see only their own arguments. With a single argument
  // the range is empty, and so is rest.
  std::vector<std::string> rest(args.begin() + 1, args.end());
  // Answered before the command runs, so "extract --help" works although the operands are missing,
  // and no command function has to parse its arguments first.
  if (asksForHelp(rest)) {
    printCommandHelp(*c, out);
    return kExitOk;
  }
  // rest is moved into the context and must not be used after this line. The name comes from the
  // table row, which is what lets showCommandHelp find the row again.
  CommandContext context{c->name, std::move(rest), in, out, err};
  return c->run(context);
}

}  // namespace mrnx::tool
