// list, show, extract and verify run through the command table on files built by hand: the
// exact text each prints, the JSON Lines parsed back, and the exit status of each failure.
#include <gtest/gtest.h>

#include <map>

#include "tests/reader/data_file_builder.h"
#include "tests/tool/tool_runner.h"

namespace mrnx::testing {
namespace {

// Parses one flat JSON object of numbers, strings, true and null into text values; false
// when the line is not such an object.
bool parseFlatJson(const std::string& line, std::map<std::string, std::string>* fields) {
  // Fields from an earlier call are dropped first. After a false return the map may still hold the
  // pairs read before the bad spot, so callers must check the result.
  fields->clear();
  std::size_t i = 0;
  // Expects i on an opening quote and leaves it just past the closing one, with the text between
  // appended to s.
  auto readString = [&](std::string* s) {
    if (i >= line.size() || line[i] != '"') return false;
    for (++i; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\') return false;  // no escapes are expected in these rows
      *s += line[i];
    }
    // The loop stops either on the closing quote, which is stepped over here, or at the end of the
    // line, which means the string was never closed and gives false.
    return i++ < line.size();
  };
  if (line.empty() || line[i++] != '{') return false;
  while (i < line.size() && line[i] != '}') {
    std::string key;
    std::string value;
    if (!readString(&key) || i >= line.size() || line[i++] != ':') return false;
    // If the line ends right after the colon, line[i] reads the terminating zero of the
    // std::string. The other branch then collects nothing and the empty value is refused.
    if (line[i] == '"') {
      if (!readString(&value)) return false;
    } else {
      while (i < line.size() && line[i] != ',' && line[i] != '}') value += line[i++];
      if (value.empty()) return false;
    }
    (*fields)[key] = value;
    if (i < line.size() && line[i] == ',') ++i;
  }
  // True only when i rests on a closing brace that is the line's last character. Running out of
  // line leaves i at size(), and text after the brace leaves i too small, so both fail.
  return i + 1 == line.size();
}

// Gives each test two fresh input files, one with only plain payloads and one with only compressed
// ones.
class ViewingCommandsTest : public TempDirTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the folder that writeFile puts the files in.
    TempDirTest::SetUp();
    example_ = writeFile("example.dat", workedExample());
    // Entry 1 stays empty, so both payloads belong to entry 2. Each is stored as a 4-byte
    // uncompressed length followed by the stream: the first takes 4 + 2 = 6 bytes for a claimed
    // 40, the second takes 4 bytes for a claimed 0.
    Bytes compressed = DataFileBuilder(1)
                           .entry()
                           .entry()
                           .compressed(9, 40, {0x11, 0x22})
                           .compressed(5, 0, {})
                           .build();
    compressed_ = writeFile("compressed.dat", compressed);
  }
  std::string example_;
  std::string compressed_;
};

TEST_F(ViewingCommandsTest, ListPrintsOneRowPerSubentryAndTotals) {
  ToolRun run = runMrnxTool({"list", example_});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            " entry  sub  kind              stored uncompressed    ratio\n"
            "     1    1  STRING                 4            4   100.0%\n"
            "     2    1  RAWDATA                8            8   100.0%\n"
            "total: version 3, 2 entries, 2 subentries, 12 bytes stored, 12 uncompressed, ratio "
            "100.0%\n");
  EXPECT_EQ(run.err, "");

  // Ratio is stored over uncompressed size: 6 / 40 is 15.0%, and the total is 10 / 40, or 25.0%.
  // An uncompressed size of 0 has no ratio and prints a dash. The empty entry 1 gets no row but
  // still counts among the 2 entries.
  run = runMrnxTool({"list", compressed_});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            " entry  sub  kind              stored uncompressed    ratio\n"
            "     2    1  RAWDATACOMPX           6           40    15.0%\n"
            "     2    2  STRCMPA                4            0        -\n"
            "total: version 1, 2 entries, 2 subentries, 10 bytes stored, 40 uncompressed, ratio "
            "25.0%\n");
}

TEST_F(ViewingCommandsTest, ListJsonParsesBack) {
  ToolRun run = runMrnxTool({"list", "--json", compressed_});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::map<std::string, std::string>> rows;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::map<std::string, std::string> fields;
    ASSERT_TRUE(parseFlatJson(line, &fields)) << line;
    rows.push_back(fields);
  }
  // Two subentry rows and one total row. This has to be an ASSERT, since the indexing below would
  // run past a shorter vector.
  ASSERT_EQ(rows.size(), 3u);
  // Comparing the whole map also catches extra or missing fields. Here the ratio is a fraction
  // with four decimals, not the percentage of the text listing.
  EXPECT_EQ(rows[0], (std::map<std::string, std::string>{{"entry", "2"},
                                                         {"subentry", "1"},
                                                         {"kind", "RAWDATACOMPX"},
                                                         {"code", "9"},
                                                         {"stored", "6"},
                                                         {"uncompressed", "40"},
                                                         {"ratio", "0.1500"}}));
  EXPECT_EQ(rows[1]["ratio"], "null");
  EXPECT_EQ(rows[1]["kind"], "STRCMPA");
  EXPECT_EQ(rows[2]["total"], "true");
  EXPECT_EQ(rows[2]["entries"], "2");
  EXPECT_EQ(rows[2]["stored"], "10");
  EXPECT_EQ(rows[2]["uncompressed"], "40");
}

TEST_F(ViewingCommandsTest, ShowMakesEveryByteVisible) {
  // The first payload has two zero bytes in a row, which must show up as an empty string between
  // its neighbours. The 18 raw bytes overflow one 16-byte dump row by two, and the last payload
  // ends without its zero byte.
  Bytes strings = DataFileBuilder()
                      .entry()
                      .sub(0, {'a', ' ', '"', '\\', 0, 0, '\t', 0x01, 0x7F, 0xE9, '\n', 0})
                      .sub(1, bytesOf("0123456789abcdefXY"))
                      .sub(0, {'o', 'k', 0, 'c', 'u', 't'})
                      .build();
  std::string file = writeFile("strings.dat", strings);
  ToolRun run = runMrnxTool({"show", file, "1"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "1:1 STRING, 3 strings, 12 bytes\n"
            "  \"a \\\"\\\\\"\n"
            "  \"\"\n"
            "  \"\\t\\x01\\x7f\\xe9\\n\"\n"
            "1:2 RAWDATA, 18 bytes\n"
            "  00000000  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  |0123456789abcdef|\n"
            "  00000010  58 59                                            |XY|\n"
            "1:3 STRING, 2 strings, 6 bytes\n"
            "  \"ok\"\n"
            "  \"cut\"  (no zero byte at the end)\n");

  // An N:K address shows that one subentry, where the bare entry number above showed all three.
  run = runMrnxTool({"show", example_, "2:1"});
  EXPECT_EQ(run.out,
            "2:1 RAWDATA, 8 bytes\n"
            "  00000000  01 41 34 12 fe ff ff ff                          |.A4.....|\n");
}

TEST_F(ViewingCommandsTest, ExtractWritesPayloadBytes) {
  ToolRun run = runMrnxTool({"extract", example_, "1:1"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The explicit length 4 keeps the zero bytes; built from the literal alone, the string would end
  // after "ab".
  EXPECT_EQ(run.out, std::string("ab\0\0", 4));

  run = runMrnxTool({"extract", example_, "2:1", "-o", path("raw.bin")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(path("raw.bin")), (Bytes{0x01, 0x41, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF}));
  // No file with the .tmp suffix may be left beside the finished output.
  EXPECT_FALSE(std::filesystem::exists(path("raw.bin.tmp")));

  // With --stored the payload comes out undecoded, length field included: 0x28 is 40, low byte
  // first. Decoding this same subentry fails, as the failure cases below expect. The value "-"
  // given to -o sends the bytes to the output stream.
  run = runMrnxTool({"extract", "--stored", compressed_, "2:1", "-o-"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("\x28\0\0\0\x11\x22", 6));
}

TEST_F(ViewingCommandsTest, FailuresGiveTheirStatusAndMessage) {
  std::string truncated = writeFile("truncated.dat", Bytes{1, 2, 3});
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // Status 1 stands for a file whose contents are bad, status 2 for a wrong command line, a file
  // that cannot be opened or an address the file does not have.
  const std::vector<Case> cases = {
      {{"list", path("missing.dat")},
       2,
       std::string("mrnxtool: ") + path("missing.dat") + ": No such file or directory\n"},
      {{"list", truncated},
       1,
       "mrnxtool: " + truncated +
           ": offset 0: the file holds 3 bytes, too few for the 8-byte header\n"},
      {{"list"}, 2, "mrnxtool: list: missing operand\nTry 'mrnxtool list --help'.\n"},
      {{"list", "--bogus", example_},
       2,
       "mrnxtool: list: unknown option --bogus\nTry 'mrnxtool list --help'.\n"},
      {{"show", example_, "3"}, 2, "mrnxtool: " + example_ + ": no entry 3\n"},
      {{"show", example_, "1:2"}, 2, "mrnxtool: " + example_ + ": no subentry 1:2\n"},
      {{"show", example_, "x"},
       2,
       "mrnxtool: show: bad address 'x' (want N or N:K)\nTry 'mrnxtool show --help'.\n"},
      {{"extract", example_, "1"},
       2,
       "mrnxtool: extract: bad address '1' (want N:K)\nTry 'mrnxtool extract --help'.\n"},
      {{"extract", example_, "1:1", "-o"},
       2,
       "mrnxtool: extract: option -o needs a value\nTry 'mrnxtool extract --help'.\n"},
      {{"extract", compressed_, "2:1"},
       1,
       "mrnxtool: " + compressed_ +
           ": entry 2:1 at offset 30: uncompressed length 40 cannot come from 2 stream bytes (at "
           "most 1)\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = runMrnxTool(c.args);
    // Every case needs at least one argument, because args[0] and back() label a failed check.
    EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args.back();
    EXPECT_EQ(run.err, c.err);
    // A failing command must not leave partial output behind.
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(ViewingCommandsTest, VerifyListsEveryProblem) {
  ToolRun run = runMrnxTool({"verify", example_});
  EXPECT_EQ(run.status, 0) << run.err;
  // Both payloads of the example are stored plain, hence 0 decoded.
  EXPECT_EQ(run.out, example_ + ": ok, 2 entries, 2 subentries, 0 compressed payloads decoded\n");

  Bytes damaged = workedExample();
  DataFileBuilder::set16(&damaged, 20, 12);  // entry 1's type code
  // The intact file is 48 bytes long, so the extra byte sits at offset 48. Both problems must be
  // reported in one run, which shows that checking goes on after the unknown type code.
  damaged.push_back(0);                      // one byte too many
  std::string file = writeFile("damaged.dat", damaged);
  run = runMrnxTool({"verify", file});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "mrnxtool: " + file + ": entry 1:1 at offset 20: unknown type code 12\n" +
                         "mrnxtool: " + file +
                         ": offset 48: the file goes on for 1 bytes after the last entry\n" +
                         "mrnxtool: " + file + ": 2 problems found\n");

  // A missing file gives 2, unlike the 1 for a damaged one.
  run = runMrnxTool({"verify", path("none.dat")});
  EXPECT_EQ(run.status, 2);
}

// Uses no fixture, as none of these calls reads a file.
TEST(CommandTableTest, HelpVersionAndUnknownCommands) {
  ToolRun help = runMrnxTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* name : {"list", "show", "extract", "verify", "decompile", "deps", "Examples:"}) {
    EXPECT_NE(help.out.find(name), std::string::npos) << name;
  }
  ToolRun version = runMrnxTool({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the very start, so this is a prefix test that leaves
  // the version text after it free to change.
  EXPECT_EQ(version.out.rfind("mrnxtool (mrnx) ", 0), 0u);

  ToolRun sub = runMrnxTool({"verify", "--help"});
  EXPECT_EQ(sub.status, 0);
  EXPECT_EQ(sub.out.rfind("Usage: mrnxtool verify FILE...\n", 0), 0u);

  ToolRun none = runMrnxTool({});
  EXPECT_EQ(none.status, 2);
  // Without a valid command the hint names the general help; errors inside a command point to that
  // command's own help.
  EXPECT_EQ(none.err, "mrnxtool: missing command\nTry 'mrnxtool --help'.\n");
  ToolRun unknown = runMrnxTool({"frob"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "mrnxtool: unknown command 'frob'\nTry 'mrnxtool --help'.\n");
}

}  // namespace
}  // namespace mrnx::testing
