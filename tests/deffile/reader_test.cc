// Tests of text-mode translation, fixed-buffer line reading and the IF/IFNOT filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deffile/conditional_filter.h"
#include "deffile/line_reader.h"
#include "deffile/text_mode.h"
#include "deffile/tokenizer.h"

namespace mrnx::deffile {
namespace {

// Checks the steps between a raw definition text and its conditional tokens, each on its own. Text
// mode drops carriage returns and everything from Ctrl-Z on, and LineReader hands out pieces that
// fit the caller's buffer. filterConditional works on the token array and count that tokenizeLine
// has filled, and decides by a symbol list. The last test covers how names are matched against
// such a list.
TEST(TextModeTest, DropsCarriageReturnsAndStopsAtCtrlZ) {
  EXPECT_EQ(toTextMode("a\r\nb\rc\n"), "a\nbc\n");
  EXPECT_EQ(toTextMode("one\n\x1Atwo\n"), "one\n");
  EXPECT_EQ(toTextMode("one\x1A"), "one");
  EXPECT_EQ(toTextMode(""), "");
  std::string inPlace("x\r\r\ny\x1A\r\nz");
  applyTextMode(&inPlace);
  EXPECT_EQ(inPlace, "x\ny");
}

std::vector<std::string> readAll(const std::string& text, std::size_t size) {
  LineReader reader(text);
  std::vector<std::string> pieces;
  std::vector<char> buffer(size);
  // A blank line still returns 1 for its line end, so the loop stops at the end of the text and
  // not at an empty line.
  while (std::size_t n = reader.readLine(buffer.data(), size)) {
    EXPECT_EQ(buffer[n], '\0');
    pieces.emplace_back(buffer.data(), n);
  }
  return pieces;
}

TEST(LineReaderTest, ReadsLikeAFixedBuffer) {
  EXPECT_EQ(readAll("a\nbb\n", 90), (std::vector<std::string>{"a\n", "bb\n"}));
  EXPECT_EQ(readAll("a\nlast", 90), (std::vector<std::string>{"a\n", "last"}));
  EXPECT_EQ(readAll("\n\n", 90), (std::vector<std::string>{"\n", "\n"}));
  EXPECT_EQ(readAll("", 90), std::vector<std::string>{});
  // A buffer of 4 holds three characters and the closing zero, so the eight characters arrive as
  // pieces of 3, 3 and 2.
  EXPECT_EQ(readAll("abcdefg\n", 4), (std::vector<std::string>{"abc", "def", "g\n"}));
  // The three letters fill the buffer and the line end comes alone in the next piece, so a caller
  // must not take every piece for a line of its own.
  EXPECT_EQ(readAll("abc\n", 4), (std::vector<std::string>{"abc", "\n"}));
}

TEST(LineReaderTest, RewindStartsOver) {
  LineReader reader("one\ntwo\n");
  char buffer[16];
  ASSERT_EQ(reader.readLine(buffer, sizeof buffer), 4u);
  reader.rewind();
  ASSERT_EQ(reader.readLine(buffer, sizeof buffer), 4u);
  // Without the rewind the second read would give "two\n", which is also 4 characters long, so the
  // length alone would not show the difference.
  EXPECT_STREQ(buffer, "one\n");
}

SymbolList symbolsOf(std::initializer_list<const char*> names) {
  SymbolList list;
  for (const char* name : names) list.append().text = name;
  return list;
}

struct FilterCase {
  const char* line;
  bool taken;
  std::vector<std::string> left;  // the tokens below the count after the filter
};

TEST(ConditionalFilterTest, TakesOrSkipsBySymbol) {
  SymbolList symbols = symbolsOf({"Debug", ""});
  // A taken line loses its keyword and symbol, while a skipped one keeps all its tokens. One call
  // removes one condition only: "IF DEBUG IFNOT B ENDSUB" still has its IFNOT afterwards.
  const FilterCase cases[] = {
      {"STRING abc", true, {"STRING", "abc"}},
      {"IF DEBUG STRING abc", true, {"STRING", "abc"}},
      {"if debug STRING abc", true, {"STRING", "abc"}},
      {"IFNOT DEBUG STRING abc", false, {"IFNOT", "DEBUG", "STRING", "abc"}},
      {"IF X BOGUS", false, {"IF", "X", "BOGUS"}},
      {"IfNot X BOGUS", true, {"BOGUS"}},
      {"IF DEBUG", true, {}},
      {"IF", true, {"IF"}},  // a lone keyword has no symbol and stays as it is
      {"IFNOT", true, {"IFNOT"}},
      {"IFX DEBUG A", true, {"IFX", "DEBUG", "A"}},
      {"IF \"\" ENTRY", true, {"ENTRY"}},
      {"IF DEBUG IFNOT B ENDSUB", true, {"IFNOT", "B", "ENDSUB"}},
      {"STRING IF", true, {"STRING", "IF"}},
  };
  for (const FilterCase& c : cases) {
    std::string text = c.line;
    // Tokenizing writes into the line and the tokens point into it, so this must be a writable
    // copy, ended by a zero, that lives until the comparison below.
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    char* tokens[kMaxTokens];
    int count = tokenizeLine(tokens, line.data());
    EXPECT_EQ(filterConditional(tokens, &count, symbols), c.taken) << c.line;
    // The filter moves the remaining tokens to the front and lowers the count: "IF DEBUG STRING
    // abc" goes from 4 tokens to 2, with STRING in slot 0.
    EXPECT_EQ(std::vector<std::string>(tokens, tokens + count), c.left) << c.line;
  }
}

TEST(ConditionalFilterTest, WholeConditionLeavesKeywordInFirstSlot) {
  SymbolList symbols = symbolsOf({"A"});
  char line[] = "IF a";
  char* tokens[kMaxTokens];
  int count = tokenizeLine(tokens, line);
  ASSERT_TRUE(filterConditional(tokens, &count, symbols));
  EXPECT_EQ(count, 0);
  // A count of 0 does not clear slot 0. The line preparer's table likewise expects "IF" as the
  // command token of a line that is only a condition.
  EXPECT_STREQ(tokens[0], "IF");
}

TEST(SymbolsTest, MatchIgnoringAsciiCaseOnly) {
  SymbolList symbols = symbolsOf({"Debug", "\xC9T\xC9"});
  EXPECT_TRUE(isDefined(symbols, "DEBUG"));
  EXPECT_TRUE(isDefined(symbols, "debug"));
  EXPECT_FALSE(isDefined(symbols, "debug2"));
  // Only the T differs in case here; the next check also turns 0xC9 into 0xE9, which counts as a
  // different byte and so as a different name.
  EXPECT_TRUE(isDefined(symbols, "\xC9t\xC9"));
  EXPECT_FALSE(isDefined(symbols, "\xE9t\xE9"));  // bytes above 0x7F keep their case
  EXPECT_FALSE(isDefined(symbols, ""));
}

}  // namespace
}  // namespace mrnx::deffile
