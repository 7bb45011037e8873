// ASCII-only character helpers for the definition reader and the compiler. Keywords, symbols
// and DEFINE names match ignoring the case of the ASCII letters alone; every other byte,
// 0x80-0xFF included, compares as it is, whatever the locale.
#ifndef MRNX_DEFFILE_ASCII_H_
#define MRNX_DEFFILE_ASCII_H_

#include <string_view>

namespace mrnx::deffile {

constexpr char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

constexpr bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

// Whether `text` spells `capitals`, a keyword of capital letters, in any case. For a capital
// letter L only L and its small letter give L once bit 5 is cleared, so the masked comparison
// ignores case exactly.
constexpr bool spellsKeyword(std::string_view text, std::string_view capitals) {
  if (text.size() != capitals.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((text[i] & 0xDF) != capitals[i]) return false;
  }
  return true;
}

// The six white-space bytes that separate tokens: tab, LF, VT, FF, CR and blank.
constexpr bool isSeparator(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_ASCII_H_
