// Tests of the tokenizer: separators, both quote characters, every escape, lines that end
// inside a quote, and the resume point after a quoted token.
#include "deffile/tokenizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace mrnx::deffile {
namespace {

std::vector<std::string> tokenize(const std::string& text) {
  std::vector<char> line(text.begin(), text.end());
  line.push_back('\0');
  char* tokens[kMaxTokens];
  int count = tokenizeLine(tokens, line.data());
  return std::vector<std::string>(tokens, tokens + count);
}

struct Case {
  const char* line;
  std::vector<std::string> tokens;
};

TEST(TokenizerTest, SplitsLines) {
  const Case cases[] = {
      {"", {}},
      {" \t\v\f\r ", {}},
      {"ENTRY", {"ENTRY"}},
      {"  STRING   abc  ", {"STRING", "abc"}},
      {"STRING abc ; note", {"STRING", "abc", ";", "note"}},
      {"STRING \"two words\"", {"STRING", "two words"}},
      {"'say \"hi\"'", {"say \"hi\""}},
      {"\"abc\"def", {"abc", "def"}},
      {"\"a\\tb\"def", {"a\tb", "def"}},  // nothing after the quote is lost
      {"\"a\"\"b\"", {"a", "b"}},
      {"x\"y'z", {"x\"y'z"}},  // quotes inside a plain token are ordinary
      {"a\\n^A", {"a\\n^A"}},  // so are escapes
      {"\"", {""}},
      {"STRING \"", {"STRING", ""}},
      {"\"abc", {"abc"}},
      {"\"ab\\", {"ab"}},  // an escape at the end of the line produces nothing
      {"\"\"", {""}},
      {"\xE9t\xE9 \x80\xFF", {"\xE9t\xE9", "\x80\xFF"}},
  };
  for (const Case& c : cases) EXPECT_EQ(tokenize(c.line), c.tokens) << c.line;
}

TEST(TokenizerTest, Escapes) {
  const Case cases[] = {
      {"\"\\b\\f\\n\\r\\t\"", {"\b\f\n\r\t"}},
      {"\"\\\\\\\"\\'\\0\\q\"", {"\\\"'0q"}},
      {"\"a\\\"b\"", {"a\"b"}},
      {"'it\"s'", {"it\"s"}},
      {"'a\\'b'", {"a'b"}},
      {"\"^A^z^?^[\"", {"\x01\x1A\x7F["}},
      {"\"^^^@^\"x\"", {"^@\"x"}},  // ^" does not close the token
      {"\"^\xE9\\\xE9\"", {"\xE9\xE9"}},
      {"\"^a^Z\"", {"\x01\x1A"}},
  };
  for (const Case& c : cases) EXPECT_EQ(tokenize(c.line), c.tokens) << c.line;
}

TEST(TokenizerTest, StopsAtTokenLimit) {
  std::string line;
  for (int i = 0; i < 130; ++i) line += "t" + std::to_string(i) + " ";
  std::vector<std::string> tokens = tokenize(line);
  ASSERT_EQ(tokens.size(), static_cast<std::size_t>(kMaxTokens));
  EXPECT_EQ(tokens.back(), "t127");
}

// The word-at-a-time scan of a buffered line gives the tokens and lengths of the plain scan.
TEST(TokenizerTest, BufferedLinesTokenizeAlike) {
  const char alphabet[] = {'a', 'B', '7',    ' ',    '\t',   '\v',   '\r',   '"',    '\'',   '\\',
                           '^', ';', '\x01', '\x1F', '\x20', '\x21', '\x7F', '\x80', '\xFF', '\0'};
  std::mt19937 rng(3);
  for (int round = 0; round < 20000; ++round) {
    const std::size_t length = rng() % 90;
    std::string line;
    for (std::size_t i = 0; i < length; ++i) line += alphabet[rng() % sizeof alphabet];
    std::vector<char> plain(line.begin(), line.end());
    plain.push_back('\0');
    std::vector<char> buffered(plain);
    buffered.resize(buffered.size() + kTokenizerSlack, 'x');
    char* plainTokens[kMaxTokens];
    char* bufferedTokens[kMaxTokens];
    std::uint32_t plainLengths[kMaxTokens];
    std::uint32_t bufferedLengths[kMaxTokens];
    const int count = tokenizeLine(plainTokens, plainLengths, plain.data());
    ASSERT_EQ(tokenizeBufferedLine(bufferedTokens, bufferedLengths, buffered.data()), count);
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(plainTokens[i] - plain.data(), bufferedTokens[i] - buffered.data()) << line;
      ASSERT_EQ(plainLengths[i], bufferedLengths[i]) << line;
      ASSERT_EQ(std::strlen(plainTokens[i]), plainLengths[i]) << line;
      ASSERT_STREQ(plainTokens[i], bufferedTokens[i]) << line;
    }
  }
}

TEST(TokenizerTest, UnescapeReportsConsumedCharacters) {
  char text[] = "a\\tb\"rest";
  EXPECT_EQ(unescapeQuoted(text, text, '"'), 5u);
  EXPECT_STREQ(text, "a\tb");
  char open[] = "abc";
  EXPECT_EQ(unescapeQuoted(open, open, '"'), 3u);
  EXPECT_STREQ(open, "abc");
}

}  // namespace
}  // namespace mrnx::deffile
