// How decompile writes one string back so that the compiler reads exactly its bytes: on a
// STRING line (bare, quoted with readable escapes, or quoted with only the escapes the line
// needs), or as a line of an included file, or not at all when no definition file can give
// it. Used by the definition writer.
#ifndef MRNX_TOOL_STRING_ENCODING_H_
#define MRNX_TOOL_STRING_ENCODING_H_

#include <string>
#include <string_view>

namespace mrnx::tool {

// Characters a definition line may hold before its line end.
inline constexpr std::size_t kMaxDefinitionLine = 88;
// Characters one read of an included file gives.
inline constexpr std::size_t kMaxIncludeRead = 255;

enum class StringPlacement {
  kLine,         // `text` is the whole STRING line, without its line end
  kInclude,      // `text` is the string's line in an included file, line end included
  kIncludeLast,  // as kInclude, but without a line end: the string must end its file
  kImpossible,   // `text` says why no definition file gives this string
};

struct EncodedString {
  StringPlacement placement = StringPlacement::kImpossible;
  std::string text;
};

// `text` holds no zero byte (the strings of a sequence never do).
EncodedString encodeString(std::string_view text);

// Why a string of `length` bytes, more than kMaxIncludeRead, cannot be written back: what
// encodeString says of every such string, given without the string itself.
std::string overlongStringReason(std::size_t length);

// The quoted token for `text`, with readable escapes (`minimal` false) or with only the
// escapes that the tokenizer and the text-mode reading need (`minimal` true).
std::string quoteForDefinition(std::string_view text, bool minimal);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_STRING_ENCODING_H_
