// Splitting definition lines into tokens, with quotes and escapes.
#include "deffile/tokenizer.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "deffile/ascii.h"
#include "deffile/byte_scan.h"

namespace mrnx::deffile {
namespace {

// The character a backslash escape stands for.
char backslashEscape(char c) {
  switch (c) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c;
  }
}

// The character a caret escape stands for: ^A..^Z and ^a..^z are 0x01..0x1A, ^? is DEL.
char caretEscape(char c) {
  if (c == '?') return 0x7F;
  if (c >= 'A' && c <= 'Z') return char(c - 'A' + 1);
  if (c >= 'a' && c <= 'z') return char(c - 'a' + 1);
  return c;
}

// Byte classes for scanning: separators, and the bytes that end a plain token.
struct ScanTables {
  bool separator[256] = {};
  bool endsPlainToken[256] = {};
  constexpr ScanTables() {
    for (int c = 0; c < 256; ++c) {
      separator[c] = isSeparator(static_cast<char>(c));
      endsPlainToken[c] = separator[c] || c == 0;
    }
  }
};
constexpr ScanTables kScan;

inline std::uint8_t byteAt(const char* p) { return static_cast<std::uint8_t>(*p); }

// unescapeQuoted, also giving the length of the result.
std::size_t unescape(char* dest, const char* source, char quote, std::uint32_t* length) {
  const char* s = source;
  char* d = dest;
  while (*s != '\0' && *s != quote) {
    char c = *s++;
    if (c == '\\' || c == '^') {
      if (*s == '\0') break;  // an escape at the end of the line produces nothing
      c = (c == '\\') ? backslashEscape(*s) : caretEscape(*s);
      ++s;
    }
    *d++ = c;
  }
  std::size_t consumed = s - source;
  if (*s == quote) ++consumed;  // checked before the NUL below may overwrite it
  *d = '\0';
  *length = static_cast<std::uint32_t>(d - dest);
  return consumed;
}

// The tokenizer proper. With `kWords`, plain tokens are scanned eight bytes at a time up to
// their first byte below '!' (every separator and the NUL are), which reads up to eight bytes
// past the line's NUL.
template <bool kWords>
int tokenize(char** tokens, std::uint32_t* lengths, char* line) {
  int count = 0;
  char* p = line;
  while (*p != '\0') {
    if (kScan.separator[byteAt(p)]) {
      ++p;
      continue;
    }
    if (count == kMaxTokens) break;
    if (*p == '"' || *p == '\'') {
      char quote = *p++;
      tokens[count] = p;
      p += unescape(p, p, quote, &lengths[count]);
      ++count;
      continue;
    }
    char* start = p;
    if constexpr (kWords && kWordScan) {
      for (;;) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t flags = flagBelow(word, '!');
        if (flags != 0) {
          p += std::countr_zero(flags) / 8;
          break;
        }
        p += 8;
      }
    }
    while (!kScan.endsPlainToken[byteAt(p)]) ++p;
    tokens[count] = start;
    lengths[count++] = static_cast<std::uint32_t>(p - start);
    if (*p != '\0') *p++ = '\0';
  }
  return count;
}

}  // namespace

std::size_t unescapeQuoted(char* dest, const char* source, char quote) {
  std::uint32_t length;
  return unescape(dest, source, quote, &length);
}

int tokenizeLine(char** tokens, char* line) {
  std::uint32_t lengths[kMaxTokens];
  return tokenize<false>(tokens, lengths, line);
}

int tokenizeLine(char** tokens, std::uint32_t* lengths, char* line) {
  return tokenize<false>(tokens, lengths, line);
}

int tokenizeBufferedLine(char** tokens, std::uint32_t* lengths, char* line) {
  return tokenize<true>(tokens, lengths, line);
}

}  // namespace mrnx::deffile
