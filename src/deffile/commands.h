// The command keywords of definition files. The line preparer classifies the first token of
// every line once, ignoring case, instead of comparing it with each keyword in turn.
#ifndef MRNX_DEFFILE_COMMANDS_H_
#define MRNX_DEFFILE_COMMANDS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The same for a token of `length` characters whose first eight bytes (those past the token
// zero) are the little-endian `word`: one comparison per keyword of that length.
constexpr Command classifyCommandWord(std::uint64_t word, std::size_t length);

// The keyword of a command in capitals, as messages name it.
const char* commandName(Command command);

namespace detail {

// The little-endian word of a keyword of at most eight letters.
constexpr std::uint64_t keywordWord(std::string_view keyword) {
  std::uint64_t word = 0;
  for (std::size_t i = keyword.size(); i-- > 0;) word = word << 8 | std::uint8_t(keyword[i]);
  return word;
}

}  // namespace detail

// Clearing bit 5 of every byte gives the capital of a small letter and leaves a capital as it
// is; only the ASCII letters become capitals so, and a zero byte stays zero.
constexpr Command classifyCommandWord(std::uint64_t word, std::size_t length) {
  using detail::keywordWord;
  const std::uint64_t w = word & 0xDFDFDFDFDFDFDFDFu;
  switch (length) {
    case 2:
      if (w == keywordWord("DB")) return Command::kDb;
      if (w == keywordWord("DW")) return Command::kDw;
      if (w == keywordWord("DD")) return Command::kDd;
      break;
    case 3:
      if (w == keywordWord("DDU")) return Command::kDdu;
      break;
    case 4:
      if (w == keywordWord("DATA")) return Command::kData;
      break;
    case 5:
      if (w == keywordWord("ENTRY")) return Command::kEntry;
      break;
    case 6:
      if (w == keywordWord("STRING")) return Command::kString;
      if (w == keywordWord("ENDSUB")) return Command::kEndsub;
      if (w == keywordWord("ENDENT")) return Command::kEndent;
      if (w == keywordWord("FORMAT")) return Command::kFormat;
      if (w == keywordWord("DEFINE")) return Command::kDefine;
      break;
    case 7:
      if (w == keywordWord("VERSION")) return Command::kVersion;
      if (w == keywordWord("STRFILE")) return Command::kStrfile;
      break;
    case 8:
      if (w == keywordWord("SUBENTRY")) return Command::kSubentry;
      break;
  }
  return Command::kUnknown;
}

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_COMMANDS_H_
