// Tests of the one line-preparation path: what each kind of line reads as, the tokens left
// after a condition with their columns, the classified command, and a line too long.
#include "deffile/line_preparer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mrnx::deffile {
namespace {

// Feeds short texts to a LinePreparer and checks what each line reads as. prepareAll steps with
// readLine, which reports lines of every kind, and copies the state after each step into a
// Prepared, so that a whole table of lines can be compared and printed. The later tests step with
// nextTaken instead, which passes over lines that are not taken, and read the state straight from
// the preparer between two steps. The symbol list decides which IF and IFNOT lines are taken.
struct Prepared {
  LineKind kind;
  long long number;
  std::string text;
  std::vector<std::string> tokens;
  std::vector<int> columns;
  Command command;
  std::string commandToken;  // compared only when there are tokens

  bool operator==(const Prepared&) const = default;
};

// gtest prints a mismatch through this operator. The loop reads columns at each token's index, so
// a Prepared must hold as many columns as tokens.
std::ostream& operator<<(std::ostream& out, const Prepared& p) {
  out << "kind " << static_cast<int>(p.kind) << " line " << p.number << " '" << p.text << "' [";
  for (std::size_t i = 0; i < p.tokens.size(); ++i) {
    out << p.tokens[i] << "@" << p.columns[i] << " ";
  }
  return out << "] command " << static_cast<int>(p.command) << " '" << p.commandToken << "'";
}

std::vector<Prepared> prepareAll(const std::string& text, const SymbolList& symbols) {
  LinePreparer lines(text, symbols);
  std::vector<Prepared> all;
  for (;;) {
    const LineKind kind = lines.readLine();
    if (kind == LineKind::kEnd) break;
    Prepared p{kind, lines.number(), std::string(lines.text()), {}, {}, lines.command(), ""};
    // A line too long adds only its kind, number, text and command; its tokens are not asked for.
    if (kind != LineKind::kTooLong) {
      for (int i = 0; i < lines.count(); ++i) {
        p.tokens.emplace_back(lines.token(i));
        p.columns.push_back(lines.column(i));
      }
      if (kind == LineKind::kTaken) p.commandToken = lines.commandToken();
    }
    all.push_back(p);
  }
  return all;
}

TEST(LinePreparerTest, PreparesEveryKindOfLine) {
  SymbolList symbols;
  symbols.append().text = "Debug";
  const std::string text =
      "ENTRY\n"
      "\n"
      "  \t\n"
      "  ; a comment\n"
      "\";quoted\" comment\n"
      "  string \"two words\" x\n"
      "IF debug db 1\n"
      "IFNOT DEBUG DB 2\n"
      "IF DEBUG\n"
      "IF DEBUG ;note\n"
      "IF\n"
      "bogus 1\n"
      "last";
  using K = LineKind;
  using C = Command;
  const std::vector<Prepared> expected = {
      {K::kTaken, 1, "ENTRY", {"ENTRY"}, {0}, C::kEntry, "ENTRY"},
      {K::kBlank, 2, "", {}, {}, C::kUnknown, ""},
      {K::kBlank, 3, "  \t", {}, {}, C::kUnknown, ""},
      {K::kComment, 4, "  ; a comment", {";", "a", "comment"}, {2, 4, 6}, C::kUnknown, ""},
      {K::kComment, 5, "\";quoted\" comment", {";quoted", "comment"}, {1, 10}, C::kUnknown, ""},
      {K::kTaken,
       6,
       "  string \"two words\" x",
       {"string", "two words", "x"},
       {2, 10, 21},
       C::kString,
       "string"},
      {K::kTaken, 7, "IF debug db 1", {"db", "1"}, {9, 12}, C::kDb, "db"},
      {K::kSkipped, 8, "IFNOT DEBUG DB 2", {"DB", "2"}, {12, 15}, C::kDb, ""},
      // A condition that is the whole line, or is followed by a comment, names no command.
      {K::kTaken, 9, "IF DEBUG", {}, {}, C::kUnknown, "IF"},
      {K::kTaken, 10, "IF DEBUG ;note", {";note"}, {9}, C::kUnknown, ";note"},
      {K::kTaken, 11, "IF", {"IF"}, {0}, C::kUnknown, "IF"},
      {K::kTaken, 12, "bogus 1", {"bogus", "1"}, {0, 6}, C::kUnknown, "bogus"},
      {K::kTaken, 13, "last", {"last"}, {0}, C::kUnknown, "last"},
  };
  const std::vector<Prepared> got = prepareAll(text, symbols);
  // The loop below indexes both vectors with one counter, so a size mismatch has to end the test
  // here.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
}

TEST(LinePreparerTest, TakenLinesSayWhetherTheyHoldACommand) {
  SymbolList symbols;
  symbols.append().text = "A";
  // A is defined, so the IFNOT line is skipped and the five lines give four entries. The condition
  // leaves nothing on the first line and only ";x" on the second, so neither holds a command.
  LinePreparer lines("IF A\nIF A ;x\nIF A ENDSUB\nIFNOT A ENTRY\nENTRY\n", symbols);
  std::vector<bool> hasCommand;
  std::vector<bool> conditional;
  while (lines.nextTaken()) {
    hasCommand.push_back(lines.hasCommand());
    conditional.push_back(lines.conditional());
    if (lines.conditional()) {
      EXPECT_STREQ(lines.conditionSymbol(), "A");
    }
  }
  // nextTaken returns false at the end of the text and also at a line too long; the kind tells
  // which it was.
  EXPECT_EQ(lines.kind(), LineKind::kEnd);
  EXPECT_EQ(hasCommand, (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(conditional, (std::vector<bool>{true, true, true, false}));
}

TEST(LinePreparerTest, StopsAtALineTooLong) {
  SymbolList symbols;
  // The most a line may hold, not counting its line end: one more character makes it too long.
  const std::string longest(88, 'a');
  struct Case {
    std::string text;
    bool tooLong;
    long long number;  // of the last line read
  };
  const Case cases[] = {
      {longest + "\n", false, 1},
      {longest, false, 1},                 // a last line may lack its line end
      {"x\n" + longest + "b\n", true, 2},  // 89 characters before the line end
      {"x\n" + longest + "b", true, 2},    // also when the line end is missing
      {"x\n\n" + longest + "bc\nENTRY\n", true, 3},
  };
  for (const Case& c : cases) {
    LinePreparer lines(c.text, symbols);
    while (lines.nextTaken()) {
    }
    EXPECT_EQ(lines.kind() == LineKind::kTooLong, c.tooLong) << c.text;
    // Meeting the end of the text adds nothing to the number. In the last case it stays at 3,
    // because the ENTRY after the long line is not reached.
    EXPECT_EQ(lines.number(), c.number) << c.text;
    if (c.tooLong) {
      // The text is cut one character past the limit, even in the last case, whose line has 90.
      EXPECT_EQ(lines.text().size(), 89u) << c.text;
    }
  }
}

TEST(LinePreparerTest, TextKeepsBytesAfterAZeroByte) {
  SymbolList symbols;
  // The length is passed because a string built from the literal alone would end at the zero byte.
  // The first line takes 8 bytes with its line end and the second 6, which makes 14.
  const std::string text("DB 1\0 2\nENTRY\n", 14);
  LinePreparer lines(text, symbols);
  ASSERT_TRUE(lines.nextTaken());
  EXPECT_EQ(lines.count(), 2);  // tokenizing stops at the zero byte
  EXPECT_EQ(lines.text(), std::string_view("DB 1\0 2", 7));
  ASSERT_TRUE(lines.nextTaken());
  EXPECT_EQ(lines.command(), Command::kEntry);
  EXPECT_EQ(lines.number(), 2);
}

}  // namespace
}  // namespace mrnx::deffile
