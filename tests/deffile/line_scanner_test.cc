// The line scanner against the line preparer: the same taken lines, with the same command and
// tokens after the condition, on a table of lines that each take one way through the scanner
// (in place, or through the line buffer), and on random texts of the bytes that matter to the
// tokenizer and to text mode. A line too long ends both readings.
#include "deffile/line_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "deffile/line_preparer.h"
#include "deffile/text_mode.h"

namespace mrnx::deffile {
namespace {

struct Taken {
  Command command;
  std::vector<std::string> tokens;
  bool operator==(const Taken&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Taken& t) {
  out << static_cast<int>(t.command) << " [";
  for (const std::string& token : t.tokens) out << "'" << token << "' ";
  return out << "]";
}

// The taken lines and the kind that ended the reading.
struct Reading {
  std::vector<Taken> lines;
  LineKind end;
};

Reading byPreparer(const std::string& raw, const SymbolList& symbols) {
  const std::string text = toTextMode(raw);
  LinePreparer lines(text, symbols);
  Reading reading;
  while (lines.nextTaken()) {
    Taken t{lines.command(), {}};
    for (int i = 0; i < lines.count(); ++i) t.tokens.emplace_back(lines.tokenText(i));
    reading.lines.push_back(t);
  }
  reading.end = lines.kind();
  return reading;
}

Reading byScanner(const std::string& raw, const SymbolList& symbols) {
  LineScanner lines(raw, symbols);
  Reading reading;
  LineKind kind;
  while ((kind = lines.nextTaken()) == LineKind::kTaken) {
    Taken t{lines.command(), {}};
    for (int i = 0; i < lines.count(); ++i) t.tokens.emplace_back(lines.token(i));
    reading.lines.push_back(t);
  }
  reading.end = kind;
  return reading;
}

void expectSameReading(const std::string& raw, const SymbolList& symbols) {
  const Reading expected = byPreparer(raw, symbols);
  const Reading got = byScanner(raw, symbols);
  ASSERT_EQ(got.end, expected.end) << testing::PrintToString(raw);
  ASSERT_EQ(got.lines, expected.lines) << testing::PrintToString(raw);
}

SymbolList symbolsA() {
  SymbolList symbols;
  symbols.append().text.push_back('A');
  return symbols;
}

TEST(LineScannerTest, TableOfLines) {
  const char* const lines[] = {
      "ENTRY",
      "  SUBENTRY\tstring  extra ",
      "STRING \"two words\"",
      "STRING 'it\"s'",
      "STRING \"abc\"def",
      "STRING \"a\\tb\"def",  // an escape: the character after the closing quote is passed over
      "STRING \"^A^z^?^[\"",
      "STRING \"open to the end",
      "STRING \"",
      "STRING \"tab\tinside\"",
      "DB 1 2\v3\f4",
      "DB 1\r2",  // text mode drops the carriage return and joins the tokens
      "DB 1\x01 2",
      "DB 1\0 2",
      ";STRING x",
      "\";quoted\" comment",
      "STRING x ;note",
      "IF A STRING abc",
      "IFNOT A STRING abc",
      "IF B ENTRY",
      "IF A",
      "if a ;x",
      "IF \"A\" DB 1",
      "IF",
      "\xC3\xA9t\xC3\xA9 \x80\xFF",
      "",
      " \t ",
      "x\x1a ENTRY",  // Ctrl-Z ends the text
  };
  const SymbolList symbols = symbolsA();
  for (const char* line : lines) {
    const std::string one(line);
    // Alone at the end of the text (read through the line buffer), and followed by enough
    // text that it is read in place.
    expectSameReading(one, symbols);
    expectSameReading(one + "\n", symbols);
    expectSameReading(one + "\n" + std::string(200, '\n'), symbols);
    expectSameReading(one + "\r\n" + std::string(200, ' ') + "\nENDSUB\n", symbols);
  }
  const std::string withNul("DB 1\0 2\n", 8);
  expectSameReading(withNul + std::string(200, '\n'), symbols);
}

TEST(LineScannerTest, LongLines) {
  const SymbolList symbols;
  const std::string tail(200, '\n');
  for (std::size_t length = 84; length <= 92; ++length) {
    for (const char fill : {'x', ' ', '"'}) {
      std::string line = "DB " + std::string(length - 3, fill);
      expectSameReading(line + "\n" + tail, symbols);
      expectSameReading(line, symbols);
      // Carriage returns count for nothing: the line is as long as its other characters.
      std::string withCr = line;
      withCr.insert(4, "\r\r\r\r");
      expectSameReading(withCr + "\n" + tail, symbols);
    }
  }
  expectSameReading(std::string(300, ' ') + "ENTRY\n" + tail, symbols);
}

TEST(LineScannerTest, RandomTexts) {
  static const char kBytes[] = "ab1 \t\"'\\^;\r\n\n\n\v\x01\x1a\x80{}IF";
  const SymbolList symbols = symbolsA();
  std::mt19937 random(11);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i) {
      // Mostly letters and blanks, so that lines are mostly plain.
      const char c = random() % 3 == 0 ? kBytes[random() % (sizeof kBytes - 1)]
                                       : "ab IFENTRYA\n "[random() % 13];
      text += random() % 5000 == 0 ? '\0' : c;
    }
    expectSameReading(text, symbols);
  }
}

}  // namespace
}  // namespace mrnx::deffile
