// The entry into mrnxtool's logic: picks the subcommand from one table of name, usage, help
// and function, and answers --help and --version. main.cc calls it; tests call it with string
// streams.
#ifndef MRNX_TOOL_COMMAND_TABLE_H_
#define MRNX_TOOL_COMMAND_TABLE_H_

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace mrnx::tool {

// `args` excludes the program name; a data file named "-" is read from `in` (std::cin for the
// first form). Returns the exit status.
int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int runTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_COMMAND_TABLE_H_
