// Tests of the lines pass one keeps for pass two: packed over the front of their own text,
// they read back as exactly the taken lines that name a command, with their tokens after the
// first, however tightly the lines are written; a second reading of the text is the reference.
#include "deffile/kept_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "deffile/line_preparer.h"

namespace mrnx::deffile {
namespace {

struct Line {
  Command command;
  std::vector<std::string> tokens;  // after the first
  bool operator==(const Line&) const = default;
};

// The taken lines with a command, as a fresh reading of `text` gives them.
std::vector<Line> reference(const std::string& text, const SymbolList& symbols) {
  LinePreparer lines(text, symbols);
  std::vector<Line> all;
  while (lines.nextTaken()) {
    if (lines.command() == Command::kUnknown) continue;
    Line line{lines.command(), {}};
    for (int i = 1; i < lines.count(); ++i) line.tokens.emplace_back(lines.token(i));
    all.push_back(line);
  }
  return all;
}

// Reads `text` keeping its lines over its own front, as pass one does, then walks them.
std::vector<Line> keptFrom(std::string text, const SymbolList& symbols) {
  LinePreparer lines(text, symbols);
  KeptLinesWriter writer(text.data());
  while (lines.nextTaken()) writer.keep(lines);
  EXPECT_LE(writer.kept().size(), text.size());
  KeptLinesReader reader(writer.kept());
  std::vector<Line> all;
  while (reader.next()) {
    Line line{reader.command(), {}};
    for (int i = 1; i < reader.count(); ++i) line.tokens.emplace_back(reader.token(i));
    all.push_back(line);
  }
  return all;
}

TEST(KeptLinesTest, ReadBackAsTheTakenLines) {
  SymbolList symbols;
  symbols.append().text = "A";
  const std::string texts[] = {
      "",
      "ENTRY\nENDSUB\nENDENT",                    // no room to spare anywhere
      "DB 1 2 3\nDW 4\nDD 5",                     // the shortest keywords, last line open
      "DB 1\tx\v\f\ry",                           // every separator
      "STRING \"a b\"\nSTRING 'q'\nSTRING \"\"",  // quoted tokens, empty ones
      "STRING \"a\\tb\"c\nSTRING\"x\"y",          // tokens right after a closing quote
      "IF A DB 1\nIFNOT A DB 2\nIF B DW 3\nIFNOT B DW 4\n",
      "; comment\n\n   \nBOGUS 1\nIF A\nIF A ;x\nDATA 1 2\n",
      std::string("STRING x\0y\nDB 7\n", 16),
      "VERSION 3\nFORMAT CHAR INT\nDEFINE a 1\nDATA a 2\nSUBENTRY STRING\nSTRFILE f.txt\n",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(keptFrom(text, symbols), reference(text, symbols)) << text;
  }
}

TEST(KeptLinesTest, GeneratedLinesReadBackAlike) {
  SymbolList symbols;
  symbols.append().text = "A";
  const char* words[] = {"DB",      "dw",    "DD",   "DDU", "STRING",  "ENTRY", "ENDSUB",
                         "IF",      "IFNOT", "A",    "B",   "x",       "0x1F",  "-7",
                         "\"q r\"", "'s'",   "\"\"", ";c",  "\"a\\n\""};
  const char* gaps[] = {" ", "\t", "  ", "\"", "'"};
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    for (int line = 0; line < 40; ++line) {
      const int tokens = static_cast<int>(rng() % 8);
      for (int t = 0; t < tokens; ++t) {
        if (t > 0 || rng() % 4 == 0) text += gaps[rng() % (t > 0 ? 5 : 3)];
        text += words[rng() % std::size(words)];
      }
      if (line < 39 || rng() % 2 == 0) text += '\n';
    }
    ASSERT_EQ(keptFrom(text, symbols), reference(text, symbols)) << text;
  }
}

}  // namespace
}  // namespace mrnx::deffile
