// The command keywords of definition files. The line preparer classifies the first token of
// every line once, ignoring case, instead of comparing it with each keyword in turn.
#ifndef MRNX_DEFFILE_COMMANDS_H_
#define MRNX_DEFFILE_COMMANDS_H_

#include <cstddef>

namespace mrnx::deffile {

enum class Command {
  kVersion,
  kEntry,
  kEndent,
  kSubentry,
  kEndsub,
  kString,
  kDb,
  kDw,
  kDd,
  kDdu,
  kStrfile,
  kFormat,
  kDefine,
  kData,
  kUnknown,
};

// The command a first token names, in any case; kUnknown for any other text.
Command classifyCommand(const char* token);
// The same for a token of `length` characters.
Command classifyCommand(const char* token, std::size_t length);

// The keyword of a command in capitals, as messages name it.
const char* commandName(Command command);

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_COMMANDS_H_
