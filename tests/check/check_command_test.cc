// `mrnxtool check` through the command table: the compiler's options, the output forms (the
// JSON Lines parsed back field by field, the SARIF log's shape), the summary and the status.
#include <map>
#include <sstream>

#include "tests/check/check_fixture.h"
#include "tool/command_table.h"

namespace mrnx::testing {
namespace {

// What one run of the tool leaves behind: its exit status and the text of each stream, kept apart
// so that a test can tell which of them a line went to.
struct CheckRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool inside the test process, so relative file names resolve in the fixture's folder.
// The arguments are taken by value because the subcommand's name is put in front: {"-iok.def"}
// becomes {"check", "-iok.def"}.
CheckRun check(std::vector<std::string> args) {
  args.insert(args.begin(), "check");
  std::ostringstream out;
  std::ostringstream err;
  const int status = tool::runTool(args, out, err);
  return {status, out.str(), err.str()};
}

// A flat JSON object of strings and integers, as the JSON Lines hold.
using JsonObject = std::map<std::string, std::string>;

// Expects *i at the opening quote and, on success, leaves it just past the closing one, ready for
// the ':' or ',' that parseObject looks for next. The unescaped text is appended to *value.
bool parseString(const std::string& s, std::size_t* i, std::string* value) {
  if (s[*i] != '"') return false;
  for (++*i; *i < s.size() && s[*i] != '"'; ++*i) {
    char c = s[*i];
    if (c == '\\') {
      // Stepping onto the escaped character here keeps an escaped quote from ending the string:
      // the loop's own increment then passes over it.
      const char e = s[++*i];
      if (e == 'u') {
        c = static_cast<char>(std::stoi(s.substr(*i + 1, 4), nullptr, 16));
        *i += 4;
      } else {
        c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
      }
    }
    value->push_back(c);
  }
  // Compares the old index and then steps past the quote. If the text ran out first, the index is
  // already at the size or beyond and the result is false.
  return (*i)++ < s.size();
}

// Integers are kept as their digits, so a line number of 2 compares equal to "2", and the map no
// longer tells it from a quoted "2".
bool parseObject(const std::string& s, JsonObject* object) {
  std::size_t i = 0;
  if (s.empty() || s[i++] != '{') return false;
  while (i < s.size() && s[i] != '}') {
    std::string key;
    std::string value;
    if (!parseString(s, &i, &key) || s[i++] != ':') return false;
    if (s[i] == '"') {
      if (!parseString(s, &i, &value)) return false;
    } else {
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-')) {
        value.push_back(s[i++]);
      }
      // Nothing was collected, so the value is neither a string nor an integer; a nested object or
      // a word such as true ends here.
      if (value.empty()) return false;
    }
    (*object)[key] = value;
    if (s[i] == ',') ++i;
  }
  // The closing brace must be the last character: for "{}" the index is 1 and the size 2. Trailing
  // text or a missing brace fails.
  return i + 1 == s.size();
}

// Adds nothing to the fixture but a suite name of its own for these tests.
class CheckCommandTest : public CheckFolderTest {};

TEST_F(CheckCommandTest, JsonLinesParseBackToTheDiagnostics) {
  writeFile("my defs.def",
            "ENTRY\nSUBENTRY STRIGN\nENDSUB\nSUBENTRY RAWDATA\nDB \"q\"\nENDSUB\n"
            "ENDENT\n");
  const CheckRun run = check({"--json", "-imy defs.def"});
  // The tool's own status is 1 for a file with errors; the compiler's code, 4 here, appears only
  // in the exitCode field and the summary.
  EXPECT_EQ(run.status, 1);
  std::istringstream lines(run.out);
  std::vector<JsonObject> objects;
  for (std::string line; std::getline(lines, line);) {
    JsonObject object;
    ASSERT_TRUE(parseObject(line, &object)) << line;
    objects.push_back(object);
  }
  // Has to be an ASSERT, as the lines below index both objects.
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0], (JsonObject{{"file", "my defs.def"},
                                    {"line", "2"},
                                    {"column", "10"},
                                    {"severity", "error"},
                                    {"name", "unknown-kind"},
                                    {"message",
                                     "unknown SUBENTRY kind 'STRIGN'; did you mean "
                                     "'STRING'?"},
                                    {"exitCode", "4"}}));
  // operator[] creates a missing key with an empty value, so an absent field fails these
  // comparisons too.
  EXPECT_EQ(objects[1]["severity"], "warning");
  EXPECT_EQ(objects[1]["name"], "not-a-number");
  EXPECT_EQ(objects[1]["message"], "'q' is not a number: it is stored as 0");
  EXPECT_EQ(objects[1]["exitCode"], "0");
  // The summary goes to err even with --json, which leaves out with nothing but JSON rows to
  // parse.
  EXPECT_EQ(run.err, "my defs.def: 1 error, 1 warning; mrnxc stops with exit code 4\n");
}

TEST_F(CheckCommandTest, GccStyleWithTheSourceLineAndCaret) {
  // The leading tab counts as one column, which puts STIRNG at column 2. The caret line below
  // repeats the tab, so the caret lines up at any tab width.
  writeFile("mrnxdata.def", "ENTRY\nSUBENTRY STRING\n\tSTIRNG \"x\"\nENDSUB\nENDENT\n");
  const CheckRun plain = check({});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.err,
            "mrnxdata.def:3:2: error: unknown command 'STIRNG'; did you mean 'STRING'? [exit 4]\n"
            "mrnxdata.def: 1 error, 0 warnings; mrnxc stops with exit code 4\n");
  const CheckRun caret = check({"--caret"});
  EXPECT_EQ(caret.err,
            "mrnxdata.def:3:2: error: unknown command 'STIRNG'; did you mean 'STRING'? [exit 4]\n"
            "\tSTIRNG \"x\"\n\t^\n"
            "mrnxdata.def: 1 error, 0 warnings; mrnxc stops with exit code 4\n");
  // A finding of pass two, placed and shown from the file read again after the passes.
  writeFile("values.def", "ENTRY\nSUBENTRY RAWDATA\nDB 1 300\nENDSUB\nENDENT\n");
  // The value 300 starts at column 6, hence five spaces before the caret, and 300 - 256 = 44 is
  // the byte stored.
  EXPECT_EQ(check({"-ivalues.def", "--caret"}).err,
            "values.def:3:6: warning: 300 does not fit in a byte: 44 is stored [-Woverflow]\n"
            "DB 1 300\n     ^\n"
            "values.def: 0 errors, 1 warning; mrnxc compiles it\n");
}

TEST_F(CheckCommandTest, SarifLogHoldsEveryResult) {
  writeFile("mrnxdata.def", "ENTRY\nSUBENTRY RAWDATA\nDB 300\nENDSUB\nENDENT\nBOGUS\n");
  const CheckRun run = check({"--sarif"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "{\"version\":\"2.1.0\",\"runs\":[{\"tool\":{\"driver\":{\"name\":\"mrnxtool check\","
            "\"rules\":[{\"id\":\"overflow\"},{\"id\":\"unknown-command\"}]}},\"results\":["
            "{\"ruleId\":\"unknown-command\",\"level\":\"error\",\"message\":{\"text\":"
            "\"unknown command 'BOGUS'\"},\"locations\":[{\"physicalLocation\":{"
            "\"artifactLocation\":{\"uri\":\"mrnxdata.def\"},\"region\":{\"startLine\":6,"
            "\"startColumn\":1}}}],\"properties\":{\"exitCode\":4}},"
            "{\"ruleId\":\"overflow\",\"level\":\"warning\",\"message\":{\"text\":"
            "\"300 does not fit in a byte: 44 is stored\"},\"locations\":[{\"physicalLocation\":{"
            "\"artifactLocation\":{\"uri\":\"mrnxdata.def\"},\"region\":{\"startLine\":3,"
            "\"startColumn\":4}}}]}]}]}\n");
}

TEST_F(CheckCommandTest, StatusFollowsErrorsWarningsAndUsage) {
  // An entry without subentries draws only the "empty" warning, so this file gives 0 by itself and
  // 1 under -Werror.
  writeFile("warn.def", "ENTRY\nENDENT\n");
  writeFile("ok.def", "ENTRY\nSUBENTRY STRING\nSTRING a\nENDSUB\nENDENT\n");
  EXPECT_EQ(check({"-iok.def"}).status, 0);
  EXPECT_EQ(check({"-iok.def"}).err, "ok.def: 0 errors, 0 warnings; mrnxc compiles it\n");
  EXPECT_EQ(check({"-iwarn.def"}).status, 0);
  EXPECT_EQ(check({"-iwarn.def", "-Werror"}).status, 1);
  EXPECT_EQ(check({"-inothere.def"}).status, 2);
  // The file is sound in this and the next three runs, so the 2 can come only from the option.
  EXPECT_EQ(check({"-iok.def", "-x"}).status, 2);
  EXPECT_EQ(check({"-iok.def", "--bogus"}).status, 2);
  EXPECT_EQ(check({"-iok.def", "-Wbogus"}).status, 2);
  EXPECT_EQ(check({"-iok.def", "--max-errors=x"}).status, 2);
  EXPECT_EQ(check({"ok.def"}).status, 2);  // the compiler takes no bare file name
}

TEST_F(CheckCommandTest, TakesTheCompilerOptionsAsTheCompilerDoes) {
  writeFile("a.def",
            "ENTRY\nIF X SUBENTRY STRCMPK\nIFNOT X SUBENTRY STRING\nSTRING a\n"
            "ENDSUB\nENDENT\n");
  writeFile("b.def", "ENTRY\nENDENT\n");
  // The first -i wins, letters in any case, '/' or '-'; -o is taken and nothing is written.
  EXPECT_EQ(check({"/Ia.def", "-ib.def", "-oout.dat"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists("out.dat"));
  // Defining x satisfies IF X, as case does not matter. The subentry becomes STRCMPK, which cannot
  // hold the lowercase "a", so the check fails.
  EXPECT_EQ(check({"-ia.def", "-Dx"}).status, 1);
  // The same choice of STRCMPK, but /N turns compression off and the string is accepted as plain
  // text.
  EXPECT_EQ(check({"-ia.def", "-dx", "/N"}).status, 0);
}

// A device is read as the compiler reads it, up to its first line too long, so that a file
// without end is checked in bounded memory.
TEST_F(CheckCommandTest, ReadsADeviceAsTheCompilerDoes) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
  // The device yields zero bytes without end and no newline, so its first line never finishes.
  // Column 89 is the first one past the 88 allowed, and the status is 1, an error in the input,
  // not the 2 of a file that cannot be read.
  const CheckRun run = check({"-i/dev/zero"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "/dev/zero:1:89: error: line longer than the 88 characters a line may hold [exit 4]\n"
            "/dev/zero: 1 error, 0 warnings; mrnxc stops with exit code 4\n");
}

}  // namespace
}  // namespace mrnx::testing
