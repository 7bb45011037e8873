// The tokenizer of definition lines. A line splits in place into tokens: words separated by
// white space, or quoted strings (double or single quotes) in which backslash and caret escapes
// become control characters. Tokens point into the caller's line buffer and stay valid until
// the next line is read into it. Used by the line preparer, which every reader of definition
// lines goes through.
#ifndef MRNX_DEFFILE_TOKENIZER_H_
#define MRNX_DEFFILE_TOKENIZER_H_

#include <cstddef>
#include <cstdint>

namespace mrnx::deffile {

inline constexpr int kMaxTokens = 128;

// Splits the NUL-terminated `line` in place and stores up to kMaxTokens token pointers in
// `tokens`. Returns the token count. A quote left open runs to the end of the line; after a
// closed quoted token, scanning resumes right after the closing quote.
int tokenizeLine(char** tokens, char* line);

// The same, also storing the length of each token in `lengths`.
int tokenizeLine(char** tokens, std::uint32_t* lengths, char* line);

// The same again, for a line in a buffer that can be read for kTokenizerSlack bytes past the
// line's NUL: plain tokens are then scanned a word at a time.
inline constexpr std::size_t kTokenizerSlack = 8;
int tokenizeBufferedLine(char** tokens, std::uint32_t* lengths, char* line);

// Copies `source` to `dest` (which may be the same place), turning escapes into characters,
// until the end of the line or until `quote` is met outside an escape; NUL-terminates the
// result. Returns the number of source characters consumed, the closing quote included when
// there was one.
std::size_t unescapeQuoted(char* dest, const char* source, char quote);

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_TOKENIZER_H_
