// The commonest lines of definition files, as most files write them: the keyword in
// capitals, single blanks, a LF end. Such a line is known from a word or two at its start, far
// quicker than by splitting it into tokens, and what it holds is read straight from the text.
// Any other form of the same line is for the line scanner, whose reading of these forms this
// one matches. Used by the compiler's one-pass route, on text at least kPlainReach bytes from
// its end (where a word can always be read).
#ifndef MRNX_DEFFILE_COMMON_LINES_H_
#define MRNX_DEFFILE_COMMON_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "deffile/byte_scan.h"
#include "deffile/line_scanner.h"

namespace mrnx::deffile {

// The little-endian word of up to eight bytes of text, as a line starts with them.
constexpr std::uint64_t textWord(std::string_view text) {
  std::uint64_t word = 0;
  for (std::size_t i = text.size(); i-- > 0;) word = word << 8 | std::uint8_t(text[i]);
  return word;
}

// The first `n` bytes of `word`.
constexpr std::uint64_t firstBytes(std::uint64_t word, std::size_t n) {
  return n >= 8 ? word : word & ((std::uint64_t(1) << 8 * n) - 1);
}

// A line that is a keyword alone: the keyword's command and the line's size with its LF, or
// kUnknown when the word at the line's start is none of ENTRY, ENDENT and ENDSUB so written.
struct BareLine {
  Command command;
  std::size_t size;
};
[[gnu::always_inline]] inline BareLine bareLine(std::uint64_t word) {
  if (firstBytes(word, 6) == textWord("ENTRY\n")) return {Command::kEntry, 6};
  const std::uint64_t seven = firstBytes(word, 7);
  if (seven == textWord("ENDSUB\n")) return {Command::kEndsub, 7};
  if (seven == textWord("ENDENT\n")) return {Command::kEndent, 7};
  return {Command::kUnknown, 0};
}

// A token at `p` that the tokenizer takes as it stands: its size, up to the first byte up to
// the blank; 0 for a quoted token (which it reads without its quotes) and for one of sixteen
// bytes or more.
[[gnu::always_inline]] inline std::size_t plainToken(const char* p) {
  if (*p == '"' || *p == '\'') return 0;
  if (const std::uint64_t flags = flagBelow(detail::wordAt(p), '!'); flags != 0) {
    return detail::firstFlagged(flags);
  }
  if (const std::uint64_t flags = flagBelow(detail::wordAt(p + 8), '!'); flags != 0) {
    return 8 + detail::firstFlagged(flags);
  }
  return 0;
}

// The token after "SUBENTRY " at `p`, when a LF follows it at once: its size, or 0.
[[gnu::always_inline]] inline std::size_t subentryKind(const char* p) {
  const std::size_t size = plainToken(p);
  return size > 0 && p[size] == '\n' ? size : 0;
}

// The text of a STRING line's quoted string at `p`, just past its opening quote, when the
// closing quote comes before any escape, caret, control byte or the line's end, and the LF
// comes right after it; `end` is then set past the LF. False otherwise.
[[gnu::always_inline]] inline bool quotedString(const char* p, std::string_view* text,
                                                const char** end) {
  const char* const start = p;
  for (;;) {
    const std::uint64_t word = detail::wordAt(p);
    const std::uint64_t flags =
        flagByte(word, '"') | flagByte(word, '\\') | flagByte(word, '^') | flagBelow(word, 0x20);
    if (flags != 0) {
      p += detail::firstFlagged(flags);
      break;
    }
    p += 8;
    if (p - start > static_cast<std::ptrdiff_t>(detail::kLongestLine)) return false;
  }
  // "STRING " and the opening quote come before the string, its closing quote after it.
  const std::ptrdiff_t line = 8 + (p - start) + 1;
  if (*p != '"' || p[1] != '\n' || line > static_cast<std::ptrdiff_t>(detail::kLongestLine)) {
    return false;
  }
  *text = std::string_view(start, static_cast<std::size_t>(p - start));
  *end = p + 2;
  return true;
}

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_COMMON_LINES_H_
