// Classifying command keywords.
#include "deffile/commands.h"

#include <string_view>

namespace mrnx::deffile {
namespace {

constexpr std::string_view kNames[] = {
    "VERSION", "ENTRY", "ENDENT", "SUBENTRY", "ENDSUB", "STRING", "DB",
    "DW",      "DD",    "DDU",    "STRFILE",  "FORMAT", "DEFINE", "DATA",
};
constexpr std::size_t kLongestName = 8;

}  // namespace

// Whether the first `length` bytes of `token` spell the capital keyword `name`, in any case.
// Every keyword is made of letters, and for a capital letter L only L and its small letter
// give L once bit 5 is cleared, so the masked comparison ignores case exactly.
inline bool spells(const char* token, const char* name, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if ((token[i] & 0xDF) != name[i]) return false;
  }
  return true;
}

Command classifyCommand(const char* token) {
  std::size_t length = 0;
  while (length <= kLongestName && token[length] != '\0') ++length;
  return classifyCommand(token, length);
}

Command classifyCommand(const char* token, std::size_t length) {
  const char first = static_cast<char>(token[0] & 0xDF);
  switch (length) {
    case 2:
      if (first != 'D') break;
      switch (token[1] & 0xDF) {
        case 'B': return Command::kDb;
        case 'W': return Command::kDw;
        case 'D': return Command::kDd;
      }
      break;
    case 3:
      if (spells(token, "DDU", 3)) return Command::kDdu;
      break;
    case 4:
      if (spells(token, "DATA", 4)) return Command::kData;
      break;
    case 5:
      if (spells(token, "ENTRY", 5)) return Command::kEntry;
      break;
    case 6:
      switch (first) {
        case 'E':
          if (spells(token, "ENDSUB", 6)) return Command::kEndsub;
          if (spells(token, "ENDENT", 6)) return Command::kEndent;
          break;
        case 'S':
          if (spells(token, "STRING", 6)) return Command::kString;
          break;
        case 'F':
          if (spells(token, "FORMAT", 6)) return Command::kFormat;
          break;
        case 'D':
          if (spells(token, "DEFINE", 6)) return Command::kDefine;
          break;
      }
      break;
    case 7:
      if (spells(token, "VERSION", 7)) return Command::kVersion;
      if (spells(token, "STRFILE", 7)) return Command::kStrfile;
      break;
    case 8:
      if (spells(token, "SUBENTRY", 8)) return Command::kSubentry;
      break;
  }
  return Command::kUnknown;
}

const char* commandName(Command command) {
  return command == Command::kUnknown ? "" : kNames[static_cast<int>(command)].data();
}

}  // namespace mrnx::deffile
