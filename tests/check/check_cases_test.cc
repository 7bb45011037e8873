// A table of definition files, each with the exact diagnostics the checker gives for it
// (file:line:column, severity, name) and the exit code mrnxc would end with: every fault
// kind of both passes, every warning, several faults in one file, include locations.
#include <algorithm>
#include <map>
#include <sstream>

#include "driver/run.h"
#include "driver/size_guard.h"
#include "tests/check/check_fixture.h"

namespace mrnx::testing {
namespace {

struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> expected;
  int verdict;
  std::map<std::string, std::string> includes = {};
  std::vector<std::string> symbols = {};
  bool compression = true;
  std::vector<std::string> switches = {};
};

const std::string kLong(90, 'x');

const std::vector<Case>& cases() {
  static const std::vector<Case> kCases = {
      // Pass one: every fault, all of them reported, with a line too long in the middle.
      {"pass_one_faults",
       "VERSION 1 2\n"
       "STRING outside\n"
       "ENDENT\n"
       "SUBENTRY STRING\n"
       "ENTRY\n"
       "SUBENTRY STRIGN\n"
       "STRING a\n"
       "ENDSUB\n"
       "ENDSUB\n"
       "STIRNG x\n"
       "STRING " +
           kLong +
           "\n"
           "SUBENTRY RAWDATA\n"
           "STRING b\n"
           "ENDENT\n"
           "ENDSUB\n"
           "SUBENTRY FORMATTED\n"
           "DATA 1\n"
           "FORMAT CHAR\n"
           "FORMAT CHAR\n"
           "ENDSUB\n"
           "ENDENT\n",
       {"mrnxdata.def:1:1: error invalid-line", "mrnxdata.def:2:1: error outside-subentry",
        "mrnxdata.def:3:1: error endent-outside-entry",
        "mrnxdata.def:4:1: error subentry-outside-entry", "mrnxdata.def:6:10: error unknown-kind",
        "mrnxdata.def:7:1: error wrong-subentry-kind",
        "mrnxdata.def:9:1: error endsub-outside-subentry",
        "mrnxdata.def:10:1: error unknown-command", "mrnxdata.def:11:89: error line-too-long",
        "mrnxdata.def:13:1: error wrong-subentry-kind",
        "mrnxdata.def:14:1: error endent-in-subentry",
        "mrnxdata.def:17:1: error data-before-format", "mrnxdata.def:19:1: error second-format"},
       4},
      // Pass two: a SUBENTRY inside an open subentry, then the next subentries still checked.
      {"open_subentry_then_more",
       "ENTRY\nSUBENTRY STRING\nSTRING a\nSUBENTRY FORMATTED\nFORMAT CHAR\nDATA x\nENDSUB\n"
       "SUBENTRY RAWDATA\nENTRY\nSUBENTRY STRING\nSTRING b\n",
       {"mrnxdata.def:4:1: error line-in-open-subentry", "mrnxdata.def:6:6: error unknown-define",
        "mrnxdata.def:9:1: error line-in-open-subentry",
        "mrnxdata.def:10:1: error unclosed-subentry"},
       5},
      // A compressed body that fails gives none of its bytes to the next one, whose engine
      // would not take them.
      {"failed_compressed_body_then_more",
       "ENTRY\nSUBENTRY RAWDATACOMPX\nDB 255\nSUBENTRY STRCMPT\nENDSUB\nENDENT\n",
       {"mrnxdata.def:4:1: error line-in-open-subentry", "mrnxdata.def:4:1: warning empty"},
       5},
      // Formatted faults: each one, several in one subentry, the body read on after each.
      {"formatted_faults",
       "ENTRY\nSUBENTRY FORMATTED\nDEFINE one 1\nFORMAT CHAR WORD INT\nDATA 1 2 3\n"
       "DATA 1 2\nDATA one two 3\nDATA none 2 0\nENDSUB\nENDENT\n",
       {"mrnxdata.def:4:13: error unknown-field-type", "mrnxdata.def:6:1: error data-count",
        "mrnxdata.def:8:6: error unknown-define"},
       7},
      // Includes: one that cannot be opened, bytes outside the LZW set in the definition file
      // and in an include, located there.
      {"strings_and_includes",
       "ENTRY\nSUBENTRY STRCMPK\nSTRING ABc\nSTRFILE inc.txt\nSTRFILE nothere.txt\nENDSUB\n"
       "ENDENT\n",
       {"mrnxdata.def:3:10: error not-compressible", "inc.txt:2:3: error not-compressible",
        "inc.txt:2:4: error not-compressible", "mrnxdata.def:5:9: error include-not-readable"},
       6,  // mrnxc tests the LZW engine only at ENDSUB, after the include it cannot open
       {{"inc.txt", "OK\nOK\x07\x01\n"}}},
      // A byte of a quoted token is placed where it was written, escapes counted as written.
      {"escaped_bytes_placed",
       "ENTRY\nSUBENTRY STRCMPK\nSTRING \"A\\\\tB^aC\\n\"\nENDSUB\nENDENT\n",
       {"mrnxdata.def:3:10: error not-compressible", "mrnxdata.def:3:12: error not-compressible",
        "mrnxdata.def:3:14: error not-compressible", "mrnxdata.def:3:17: error not-compressible"},
       3},
      {"include_only_missing",
       "ENTRY\nSUBENTRY STRCMPX\nSTRFILE nothere.txt\nENDSUB\nENDENT\n",
       {"mrnxdata.def:3:9: error include-not-readable"},
       6},
      // -n compiles every string kind plain: nothing to reject, a note when asked for one.
      {"no_compression",
       "ENTRY\nSUBENTRY STRCMPK\nSTRING abc\nENDSUB\nSUBENTRY RAWDATACOMPX\nDB 1\nENDSUB\nENDENT\n",
       {"mrnxdata.def:2:10: note uncompressed"},
       0,
       {},
       {},
       false,
       {"-Wuncompressed"}},
      {"no_compression_note_off_by_default",
       "ENTRY\nSUBENTRY STRCMPK\nSTRING abc\nENDSUB\nENDENT\n",
       {},
       0,
       {},
       {},
       false},
      // Warnings of values.
      {"value_warnings",
       "ENTRY\nSUBENTRY RAWDATA\nDB 1 2 0x41 ; bytes\nDB 300 -1 255 -129\nDW 70000 abc\n"
       "DD 0xFFFFFFFF 12abc\nDDU 0xFFFFFFFF 0x1FFFFFFFF\nENDSUB\nENDENT\n",
       {"mrnxdata.def:3:13: warning not-a-number", "mrnxdata.def:4:4: warning overflow",
        "mrnxdata.def:4:15: warning overflow", "mrnxdata.def:5:4: warning overflow",
        "mrnxdata.def:5:10: warning not-a-number", "mrnxdata.def:6:4: warning overflow",
        "mrnxdata.def:6:15: warning not-a-number", "mrnxdata.def:7:16: warning overflow"},
       0},
      // Warnings of DEFINE lines.
      {"define_warnings",
       "ENTRY\nSUBENTRY FORMATTED\nDEFINE big 70000\nDEFINE BIG 1\nDEFINE hex 0x10\n"
       "DEFINE huge 99999999999\nFORMAT INT CHAR LONG\nDATA big 300 huge\nENDSUB\nENDENT\n",
       {"mrnxdata.def:4:8: warning duplicate-define", "mrnxdata.def:5:12: warning not-a-number",
        "mrnxdata.def:6:13: warning overflow", "mrnxdata.def:8:6: warning overflow",
        "mrnxdata.def:8:10: warning overflow", "mrnxdata.def:4:8: warning unused-define",
        "mrnxdata.def:5:8: warning unused-define"},
       0},
      // The version is read as a decimal number: other text reads as 0 or as its leading
      // digits, a number past 32 bits wraps, the line's token count is an error of its own.
      {"version_values",
       "VERSION 0x10\nVERSION 12a\nVERSION 99999999999\nVERSION -7\nIF X VERSION v\n"
       "VERSION 1 2\nENTRY\nSUBENTRY STRING\nSTRING a\nENDSUB\nENDENT\n",
       {"mrnxdata.def:1:9: warning not-a-number", "mrnxdata.def:2:9: warning not-a-number",
        "mrnxdata.def:3:9: warning overflow", "mrnxdata.def:6:1: error invalid-line",
        "mrnxdata.def:5:4: warning lone-symbol"},  // its skipped line is not read
       4},
      // Include lines of 255 characters and more, and NUL bytes.
      {"include_lines",
       "ENTRY\nSUBENTRY STRING\nSTRFILE long.txt\nENDSUB\nENDENT\n",
       {"long.txt:2:1: warning long-include-line", "long.txt:3:1: warning long-include-line",
        "long.txt:4:3: warning nul-byte"},
       0,
       {{"long.txt", "short\n" + std::string(255, 'a') + "\n" + std::string(600, 'b') + "\n" +
                         std::string("ab\0cd\n", 6) + std::string(255, 'c')}}},
      {"nul_in_definition_line",
       "ENTRY\nSUBENTRY STRING\n" + std::string("STRING ab\0cd\n", 13) + "ENDSUB\nENDENT\n",
       {"mrnxdata.def:3:10: warning nul-byte"},
       0},
      // Empty subentries and entries, and a lone condition symbol with a suggestion.
      {"empty_and_symbols",
       "ENTRY\nSUBENTRY STRING\nIF DEBGU STRING x\nENDSUB\nSUBENTRY STRCMP\nENDSUB\n"
       "SUBENTRY RAWDATA\nIF DEBUG DB 1\nIFNOT DEBUG DB 2\nENDSUB\nENDENT\nENTRY\nENDENT\n",
       {"mrnxdata.def:3:4: warning lone-symbol", "mrnxdata.def:12:1: warning empty",
        "mrnxdata.def:2:1: warning empty", "mrnxdata.def:5:1: warning empty"},
       0},
      {"defined_symbol_is_no_typo",
       "ENTRY\nIF DEMO SUBENTRY STRING\nIF DEMO STRING x\n"
       "IF DEMO ENDSUB\nIFNOT LITE ENDENT\nENDENT\n",
       {},
       0,
       {},
       {"demo", "LITE"}},
      // Switches: off, and made errors.
      {"switched_off",
       "ENTRY\nSUBENTRY RAWDATA\nDB 300 x\nENDSUB\nENDENT\n",
       {"mrnxdata.def:3:8: warning not-a-number"},
       0,
       {},
       {},
       true,
       {"-Wno-overflow"}},
      {"made_errors",
       "ENTRY\nSUBENTRY RAWDATA\nDB 300 x\nENDSUB\nENDENT\n",
       {"mrnxdata.def:3:4: error overflow", "mrnxdata.def:3:8: warning not-a-number"},
       0,
       {},
       {},
       true,
       {"-Werror=overflow"}},
  };
  return kCases;
}

class CheckCasesTest : public CheckFolderTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CheckCasesTest, GivesExactlyTheseDiagnostics) {
  const Case& c = GetParam();
  for (const auto& [name, bytes] : c.includes) writeFile(name, bytes);
  const check::CheckOutcome outcome = runCheck(c.text, c.symbols, c.compression, c.switches);
  EXPECT_EQ(located(outcome), c.expected);
  EXPECT_EQ(outcome.verdict, c.verdict);
  for (const check::Diagnostic& d : outcome.diagnostics) {
    if (d.severity == check::Severity::kError && !d.promoted) {
      EXPECT_GE(d.exitCode, 3) << d.message;
    }
    EXPECT_FALSE(d.message.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CheckCasesTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Pass two's findings are placed after the passes, by reading the text again from marks
// set every so many kept lines: findings far into a long file, across many marks, among
// lines pass two never sees (blank, comments, skipped, too long), stand at their lines.
TEST_F(CheckFolderTest, FindingsFarIntoALongFileStandAtTheirLines) {
  std::string text;
  long long lines = 0;
  const auto add = [&](const std::string& line) {
    text += line + "\n";
    return ++lines;
  };
  std::vector<std::string> expected;
  const auto expect = [&](long long line, int column, const char* what) {
    expected.push_back("mrnxdata.def:" + std::to_string(line) + ":" + std::to_string(column) +
                       ": " + what);
  };
  add("ENTRY");
  add("SUBENTRY RAWDATA");
  for (int i = 0; i < 5000; ++i) {
    static const char* kFiller[] = {"", "; note", "IF NOPE DB 1", "IFNOT NOPE DB 2", "DB 1 2"};
    add(kFiller[i % 5]);
    if (i % 997 == 0) expect(add("DB 1 300"), 6, "warning overflow");
    if (i == 2500) expect(add(std::string(100, 'x')), 89, "error line-too-long");
  }
  add("ENDSUB");
  add("SUBENTRY FORMATTED");
  const long long first = add("DEFINE one 1");
  const long long spare = add("DEFINE spare 3");
  expect(spare, 8, "warning unused-define");
  add("FORMAT CHAR");
  for (int i = 0; i < 3000; ++i) add(i % 2 ? "DATA one" : "DATA 7");
  const long long again = add("DEFINE one 2");
  expect(again, 8, "warning duplicate-define");
  expect(again, 8, "warning unused-define");  // DATA lines use the first
  expect(add("DATA two"), 6, "error unknown-define");
  add("ENDSUB");
  add("SUBENTRY STRCMPK");
  for (int i = 0; i < 1500; ++i) add("STRING OK");
  expect(add("STRING \"A^aB\""), 10, "error not-compressible");
  add("ENDSUB");
  add("ENDENT");
  expect(add("ENTRY"), 1, "warning empty");
  add("ENDENT");

  const check::CheckOutcome outcome = runCheck(text);
  std::vector<std::string> found = located(outcome);
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  for (const check::Diagnostic& d : outcome.diagnostics) {
    if (d.name == "duplicate-define") {
      EXPECT_NE(d.message.find("at line " + std::to_string(first)), std::string::npos);
    }
  }
  EXPECT_EQ(outcome.verdict, 4);
}

TEST_F(CheckFolderTest, EachErrorNamesTheExitCodeOfItsFault) {
  const check::CheckOutcome outcome = runCheck(
      "ENTRY\nSUBENTRY FORMATTED\nFORMAT WORD\nDATA 1 2\nENDSUB\nSUBENTRY FORMATTED\n"
      "FORMAT CHAR\nDATA 1 2\nDATA x\nENDSUB\nSUBENTRY STRCMPK\nSTRING a\nSTRFILE no\nENDSUB\n"
      "SUBENTRY STRING\nSUBENTRY STRING\n");
  std::vector<int> codes;
  for (const check::Diagnostic& d : outcome.diagnostics) codes.push_back(d.exitCode);
  EXPECT_EQ(codes, (std::vector<int>{7, 8, 8, 9, 3, 6, 5, 5}));
  EXPECT_EQ(outcome.verdict, 7);
}

TEST_F(CheckFolderTest, MessagesSuggestTheNearestKeyword) {
  const check::CheckOutcome outcome = runCheck(
      "ENTRY\nSUBENTRY RAWDAT\nENDSUB\nSTIRNG x\nSUBENTRY FORMATTED\nFORMAT CHAR LONGG\n"
      "ENDSUB\nENDENT\nXYZZY\n");
  ASSERT_EQ(outcome.diagnostics.size(), 4u);
  EXPECT_NE(outcome.diagnostics[0].message.find("did you mean 'RAWDATA'?"), std::string::npos);
  EXPECT_NE(outcome.diagnostics[1].message.find("did you mean 'STRING'?"), std::string::npos);
  EXPECT_EQ(outcome.diagnostics[2].message.find("did you mean"), std::string::npos);
  EXPECT_NE(outcome.diagnostics[3].message.find("did you mean 'LONG'?"), std::string::npos);
}

TEST_F(CheckFolderTest, VersionWarningsSayWhatIsStored) {
  const check::CheckOutcome outcome = runCheck(
      "VERSION 0x10\nVERSION 12a\nVERSION 99999999999\nENTRY\nSUBENTRY STRING\n"
      "STRING a\nENDSUB\nENDENT\n");
  ASSERT_EQ(outcome.diagnostics.size(), 3u);
  EXPECT_EQ(outcome.diagnostics[0].message, "VERSION is a decimal number: '0x10' is read as 0");
  EXPECT_EQ(outcome.diagnostics[1].message, "'12a' is read as 12");
  EXPECT_EQ(outcome.diagnostics[2].message,
            "'99999999999' does not fit in 32 bits: it wraps to 1215752191");
}

TEST_F(CheckFolderTest, TheCommentTrapGivesItsHint) {
  const check::CheckOutcome outcome =
      runCheck("ENTRY\nSUBENTRY STRING\nSTRING abc ; note\nENDSUB\nENDENT\n");
  ASSERT_EQ(outcome.diagnostics.size(), 1u);
  EXPECT_NE(outcome.diagnostics[0].message.find("comments are whole lines"), std::string::npos);
}

// The 4 GiB guard, with the limit lowered: mrnxc cannot write a data file past it (exit code
// 3), and check says so, on a file of strings and on an include without end alike; a data
// file that just fits is clean.
TEST_F(CheckFolderTest, ADataFilePastTheGuardIsAnError) {
  const std::string text =
      "ENTRY\nSUBENTRY STRING\nSTRING abcdefgh\nSTRFILE words.txt\nENDSUB\nENDENT\n";
  writeFile("words.txt", "ijklmnop\nqrstuvwx\n");
  const auto compile = [] {
    std::ostringstream out;
    const char* argv[] = {"mrnxc", "-imrnxdata.def", "-oout.dat"};
    return driver::runCompiler(3, argv, out, 1);
  };
  writeFile("mrnxdata.def", text);
  ASSERT_EQ(compile(), 0);
  const auto size = static_cast<std::size_t>(std::filesystem::file_size("out.dat"));
  for (const std::size_t limit : {size - 1, size / 2, std::size_t(8)}) {
    driver::setDataFileLimit(limit);
    EXPECT_EQ(compile(), 3) << limit;
    const check::CheckOutcome outcome = runCheck(text);
    EXPECT_EQ(located(outcome),
              (std::vector<std::string>{"mrnxdata.def:0:0: error data-file-too-large"}))
        << limit;
    EXPECT_EQ(outcome.verdict, 3);
    ASSERT_FALSE(outcome.diagnostics.empty());
    EXPECT_EQ(outcome.diagnostics[0].exitCode, 3);
  }
  // A fault before the guard is what mrnxc stops on.
  driver::setDataFileLimit(8);
  EXPECT_EQ(runCheck("ENTRY\nSUBENTRY STRING\nSTRFILE none.txt\n" + text.substr(6)).verdict, 6);
  driver::setDataFileLimit(size);
  EXPECT_TRUE(runCheck(text).diagnostics.empty());
  driver::setDataFileLimit(0);
}

TEST_F(CheckFolderTest, MaxErrorsStopsTheSearch) {
  deffile::SymbolList none;
  check::CheckSettings settings;
  settings.definitionName = "mrnxdata.def";
  settings.symbols = &none;
  settings.maxErrors = 2;
  const check::CheckOutcome outcome = check::checkDefinition("A\nB\nC\nD\n", settings);
  EXPECT_EQ(outcome.errors, 2);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(outcome.verdict, 4);
}

}  // namespace
}  // namespace mrnx::testing
