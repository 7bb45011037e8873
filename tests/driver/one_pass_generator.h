// Generator: random definition files for the tests that hold the one-pass route against the
// two passes, written line by line from a sound structure and, when asked, spoiled in the
// ways a file can go wrong. Used by one_pass_test.cc.
#ifndef MRNX_TESTS_DRIVER_ONE_PASS_GENERATOR_H_
#define MRNX_TESTS_DRIVER_ONE_PASS_GENERATOR_H_

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace mrnx::driver {

// Writes random definition files line by line from a sound structure, then spoils some of
// them: a line dropped, doubled or replaced by a stray one, a line made too long, a byte that
// text mode or the tokenizer treats apart.
class Generator {
 public:
  // maxEntries is an exclusive bound and must be positive: the default 6 gives 0 to 5 entries, and
  // 40 gives up to 39.
  explicit Generator(unsigned seed, int maxEntries = 6) : random_(seed), maxEntries_(maxEntries) {}

  // A file left unspoiled can still fail to compile, since numbers, texts and conditions are drawn
  // with no check that they fit their place. A test that needs sound files has to run the two
  // passes first and skip what they refuse.
  std::string file(bool spoil) {
    std::vector<std::string> lines;
    if (pick(2) == 0) lines.push_back("VERSION " + number());
    const int entries = pick(maxEntries_);
    for (int n = 0; n < entries; ++n) entry(&lines);
    if (spoil) {
      const int faults = 1 + pick(2);
      // The parameter hides the method of the same name, hence this->. A second fault works on the
      // lines the first one left, so it can strike the same line again.
      for (int i = 0; i < faults; ++i) this->spoil(&lines);
    }
    std::string text;
    const bool crlf = pick(8) == 0;
    // Even in a CR LF file about one line in four ends in a bare LF, so both ends occur in one
    // text.
    for (const std::string& line : lines) text += line + (crlf && pick(4) != 0 ? "\r\n" : "\n");
    // Only one byte goes, so a last line that ended in CR LF keeps a lone CR. The empty check
    // matters because pop_back on an empty string is undefined.
    if (pick(10) == 0 && !text.empty()) text.pop_back();  // no line end after the last line
    return text;
  }

 private:
  // Gives 0 to n - 1; n must be above zero, or the remainder divides by zero.
  int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  // The array size is deduced, so a braced list works as well as a named table. The pointer
  // returned is to a string literal and outlives a temporary list.
  template <std::size_t kSize>
  const char* oneOf(const char* const (&choices)[kSize]) {
    return choices[static_cast<std::size_t>(pick(static_cast<int>(kSize)))];
  }

  // A keyword as written: in its case, or any mixture.
  std::string keyword(std::string word) {
    if (pick(4) == 0) {
      // Setting bit 0x20 turns 'E' (0x45) into 'e' (0x65). This holds for letters only: '_' (0x5F)
      // would become 0x7F.
      for (char& c : word) c = pick(2) ? static_cast<char>(c | 0x20) : c;
    }
    return word;
  }
  std::string space() {
    static const char* const kSpaces[] = {" ", " ", " ", "  ", "\t", " \t", "\v", "\f"};
    // The table repeats the single space, so an odd separator comes up in 1/6 of 5/8 of the draws,
    // about one in ten. The result is never empty, so tokens stay apart.
    return pick(6) == 0 ? oneOf(kSpaces) : " ";
  }
  std::string line(const std::vector<std::string>& tokens) {
    std::string text = pick(8) == 0 ? space() : "";
    // The condition goes in front of whatever the line holds, so it may guard an ENTRY or ENDSUB
    // and upset the nesting.
    if (pick(12) == 0) text += std::string(pick(2) ? "IF" : "IFNOT") + space() + symbol() + space();
    for (std::size_t i = 0; i < tokens.size(); ++i) text += (i > 0 ? space() : "") + tokens[i];
    if (pick(10) == 0) text += space();
    return text;
  }
  std::string symbol() { return oneOf({"A", "a", "B", "\"\"", "'A'"}); }

  std::string number() {
    static const char* const kForms[] = {
        "0",          "7",           "-1",        "300",        "0x1F",        "0X41",
        "010",        "12abc",       "abc",       "-0x10",      "+5",          "4294967295",
        "2147483648", "-2147483649", "0x",        "0xFFFFFFFF", "99999999999", "\" 5\"",
        "'-3'",       "-",           "123456789", "1234567890", "0x1234567",   "0x12345678"};
    // A third of the draws take an odd form, two ninths a value from -100 to 69899, and the rest a
    // digit from 0 to 8.
    return pick(3) == 0 ? oneOf(kForms)
                        : std::to_string(pick(3) == 0 ? pick(70000) - 100 : pick(9));
  }
  std::string text() {
    static const char* const kTexts[] = {"word",
                                         "\"two words\"",
                                         "'single'",
                                         "{}",
                                         "'{}'",
                                         "\"a\\tb\"",
                                         "\"^A^z^?\"",
                                         "\"open",
                                         "\"abc\"def",
                                         "\"\"",
                                         "'say \"hi\"'",
                                         "x;y",
                                         "\xC3\xA9t\xC3\xA9",
                                         "\"tab\there\"",
                                         "\"a\\\"b\"",
                                         "'"};
    // Texts inside the sets of the LZW kinds: capitals and the marks of STRCMPK, letters
    // only for STRCMPA, printable text for STRCMPT.
    static const char* const kInSets[] = {
        "WORD", "KEY_7!", "#ROOM_12", "Letters", "x", "\"A door, ajar.\"", "Z"};
    // The choice ignores the kind of the subentry, so a compressed kind also meets texts outside
    // its set, such as small letters under STRCMPK.
    return pick(2) == 0 ? oneOf(kInSets) : oneOf(kTexts);
  }
  std::string fieldType() { return keyword(oneOf({"CHAR", "INT", "LONG", "IGNORE"})); }

  void entry(std::vector<std::string>* lines) {
    lines->push_back(line({keyword("ENTRY")}));
    const int subentries = pick(4);
    for (int m = 0; m < subentries; ++m) subentry(lines);
    // Pushed as it stands, not through line(), so it gets no condition or extra spacing.
    if (pick(6) == 0) lines->push_back(pick(2) ? "" : "; a comment");
    lines->push_back(line({keyword("ENDENT")}));
  }

  void subentry(std::vector<std::string>* lines) {
    static const char* const kCompressed[] = {"STRCMP",  "STRCMPK",      "STRCMPT",       "STRCMPA",
                                              "STRCMPX", "RAWDATACOMPX", "FORMATTEDCOMPX"};
    const int family = pick(3);
    std::string kind = family == 0 ? "STRING" : family == 1 ? "RAWDATA" : "FORMATTED";
    // A compressed kind replaces the first choice whatever the family was, so the body below must
    // go by kind, not by family.
    if (pick(5) < 2) kind = oneOf(kCompressed);
    // keyword() works on a copy, so kind stays in capitals for the starts_with tests below.
    std::vector<std::string> head = {keyword("SUBENTRY"), keyword(kind)};
    if (pick(10) == 0) head.push_back("extra");
    lines->push_back(line(head));
    const int body = pick(5);
    const bool strings = kind.starts_with("STR");
    const bool records = kind.starts_with("FORMATTED");
    if (records) {
      if (pick(3) == 0) lines->push_back(line({keyword("DEFINE"), "big", number()}));
      std::vector<std::string> format = {keyword("FORMAT")};
      // There may be no fields at all; FORMAT and DATA then stand alone on their lines.
      const int fields = pick(4);
      for (int i = 0; i < fields; ++i) format.push_back(fieldType());
      lines->push_back(line(format));
      for (int i = 0; i < body; ++i) {
        if (pick(4) == 0) {
          // This takes the place of a DATA line. "Big" is the name written "big" above and "BIG"
          // in DATA, in another case; "ten" is not used by a DATA line.
          lines->push_back(line({keyword("DEFINE"), pick(2) ? "Big" : "ten", number()}));
          continue;
        }
        std::vector<std::string> data = {keyword("DATA")};
        // One value per field, IGNORE fields included. BIG may be named with no DEFINE before it.
        for (int f = 0; f < fields; ++f) data.push_back(pick(3) == 0 ? "BIG" : number());
        lines->push_back(line(data));
      }
    } else {
      for (int i = 0; i < body; ++i) {
        if (strings) {
          // OnePassTest::SetUp writes these two files, so a new name here needs one there.
          // TakesEverySoundFile has no such folder and skips texts with a STRFILE.
          lines->push_back(pick(12) == 0
                               ? line({keyword("STRFILE"), pick(2) ? "include.txt" : "upper.txt"})
                               : line({keyword("STRING"), text()}));
          continue;
        }
        std::vector<std::string> values = {keyword(oneOf({"DB", "DW", "DD", "DDU"}))};
        const int count = 1 + pick(5);
        for (int v = 0; v < count; ++v) values.push_back(number());
        lines->push_back(line(values));
      }
    }
    lines->push_back(line({keyword("ENDSUB")}));
  }

  void spoil(std::vector<std::string>* lines) {
    static const char* const kStray[] = {"ENTRY",
                                         "SUBENTRY STRING",
                                         "SUBENTRY BOGUS",
                                         "ENDSUB",
                                         "ENDENT",
                                         "VERSION 3",
                                         "VERSION",
                                         "STRING a b",
                                         "DB",
                                         "DB 1",
                                         "DEFINE x",
                                         "DATA 1",
                                         "FORMAT",
                                         "FORMAT WORD",
                                         "BOGUS line",
                                         "IF",
                                         "IF A",
                                         "IFNOT B ;x",
                                         "ENTRY x",
                                         "ENDSUB x",
                                         "STRFILE missing.txt",
                                         "DATA nosuch",
                                         "STRING x"};
    // With no lines pick(0) would divide by zero, so a stray line is added instead. The list can
    // also become empty when a first fault drops the only line.
    if (lines->empty()) {
      lines->push_back(oneOf(kStray));
      return;
    }
    const auto at = static_cast<std::size_t>(pick(static_cast<int>(lines->size())));
    // The erase or inserts of cases 0 to 2 leave this reference invalid or on another element, so
    // it must not be used after them.
    std::string& line = (*lines)[at];
    switch (pick(8)) {
      case 0: lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(at)); break;
      case 1: lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(at), line); break;
      case 2: lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(at), oneOf(kStray)); break;
      case 3:
        // Adds 82 to 91 bytes: a plain ENDENT becomes 88 to 97 long. Spaces leave the tokens
        // alone, while x's join onto the last one.
        line += std::string(static_cast<std::size_t>(82 + pick(10)), pick(2) ? ' ' : 'x');
        break;
      case 4:
        // The + 1 lets the byte land after the last character and keeps pick() above zero on an
        // empty line. The count and character form is needed, since "\0" as a C string would
        // insert nothing.
        line.insert(static_cast<std::size_t>(pick(static_cast<int>(line.size()) + 1)), 1, '\0');
        break;
      case 5:
        // Ctrl-Z ends the text in text mode, so the lines after it are cut off, often inside an
        // open entry.
        line.insert(static_cast<std::size_t>(pick(static_cast<int>(line.size()) + 1)), "\x1a");
        break;
      case 6:
        // At the end of the line this makes a CR LF with the line end added later; elsewhere it is
        // a CR inside the line.
        line.insert(static_cast<std::size_t>(pick(static_cast<int>(line.size()) + 1)), "\r");
        break;
      default:
        line.insert(static_cast<std::size_t>(pick(static_cast<int>(line.size()) + 1)), "\x01");
        break;
    }
  }

  // Shared by all the draws, so adding or removing one changes everything generated after it for
  // the same seed.
  std::mt19937 random_;
  int maxEntries_;
};

}  // namespace mrnx::driver

#endif  // MRNX_TESTS_DRIVER_ONE_PASS_GENERATOR_H_
