// mrnxtool's command line as GNU users expect it: long options with '=', help on every
// command naming every option, several files for list and verify, and "-" for standard input.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/reader/data_file_builder.h"
#include "tests/tool/tool_runner.h"

namespace mrnx::testing {
namespace {

// Checks how the tool parses its command line, through exit status, standard output and error
// text. This helper hands runTool string streams in place of the real ones, so a test can supply
// standard input as bytes. The fixture writes one good and one damaged data file before each test,
// and the tests pass them alone, repeated or mixed with a missing file. Expected statuses are 0
// for success, 1 for a problem in the data and 2 for a usage error or a file that cannot be
// opened.
ToolRun runWithInput(const std::vector<std::string>& args, const Bytes& input) {
  std::istringstream in(std::string(input.begin(), input.end()));
  std::ostringstream out;
  std::ostringstream err;
  ToolRun run;
  run.status = tool::runTool(args, in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

class CommandLineTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    good_ = writeFile("good.dat", workedExample());
    // One zero byte after the end is the whole damage, which verify counts as exactly 1 problem.
    Bytes bad = workedExample();
    bad.push_back(0);
    bad_ = writeFile("bad.dat", bad);
  }
  std::string good_;
  std::string bad_;
};

TEST_F(CommandLineTest, EveryCommandExplainsEveryOption) {
  // Each text is searched for literally in the help, so the spacing and the placeholder, as in
  // "-MF FILE", have to match too.
  const std::pair<std::string, std::vector<std::string>> commands[] = {
      {"list", {"--json", "--help"}},
      {"show", {"--help"}},
      {"extract", {"--output=OUT", "--stored", "-o -", "--help"}},
      {"verify", {"--help"}},
      {"decompile", {"--output=DIR", "--help"}},
      {"deps", {"-MF FILE", "-MT TARGET", "-MP", "--base=DIR", "--help"}},
  };
  for (const auto& [name, options] : commands) {
    for (const char* ask : {"-h", "--help"}) {
      ToolRun run = runMrnxTool({name, ask});
      EXPECT_EQ(run.status, 0) << name;
      // Searching backwards from position 0 can match only at the start, so this requires the
      // usage line to come first.
      EXPECT_EQ(run.out.rfind("Usage: mrnxtool " + name + " ", 0), 0u) << name;
      for (const std::string& option : options) {
        EXPECT_NE(run.out.find(option), std::string::npos) << name << " " << option;
      }
    }
    ToolRun viaHelp = runMrnxTool({"help", name});
    EXPECT_EQ(viaHelp.out, runMrnxTool({name, "--help"}).out) << name;
  }
}

TEST_F(CommandLineTest, LongOptionsTakeTheirValueAfterAnEqualsSignOrApart) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"extract", good_, "1:1", "--output=" + path("a")},
        std::vector<std::string>{"extract", good_, "1:1", "--output", path("a")},
        std::vector<std::string>{"extract", good_, "1:1", "-o" + path("a")}}) {
    // Without this, the file left by the previous spelling would satisfy the check even if this
    // one wrote nothing.
    std::filesystem::remove(path("a"));
    ToolRun run = runMrnxTool(args);
    EXPECT_EQ(run.status, 0) << args.back() << run.err;
    EXPECT_EQ(readFile(path("a")), (Bytes{'a', 'b', 0, 0})) << args.back();
  }
  ToolRun run = runMrnxTool({"extract", good_, "1:1", "--output"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "mrnxtool: extract: option --output needs a value\n"
            "Try 'mrnxtool extract --help'.\n");
  run = runMrnxTool({"list", "--json=yes", good_});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "mrnxtool: list: option --json takes no value\nTry 'mrnxtool list --help'.\n");
}

TEST_F(CommandLineTest, VerifyAndListTakeSeveralFilesAndReportTheWorst) {
  // The good file is given again after the damaged one: its second ok line shows that verify goes
  // on past a problem.
  ToolRun run = runMrnxTool({"verify", good_, bad_, good_});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, good_ + ": ok, 2 entries, 2 subentries, 0 compressed payloads decoded\n" +
                         good_ + ": ok, 2 entries, 2 subentries, 0 compressed payloads decoded\n");
  EXPECT_NE(run.err.find(bad_ + ": 1 problem found\n"), std::string::npos) << run.err;
  // The missing file's 2 outranks the damaged file's 1, and the good file at the end does not
  // reset it.
  run = runMrnxTool({"verify", bad_, path("none.dat"), good_});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(path("none.dat") + ": No such file or directory"), std::string::npos);

  run = runMrnxTool({"list", good_, good_});
  EXPECT_EQ(run.status, 0) << run.err;
  std::string one = runMrnxTool({"list", good_}).out;
  // With several files each listing gets its name as a heading and a blank line in between; `one`,
  // from a single file, has no heading.
  EXPECT_EQ(run.out, good_ + ":\n" + one + "\n" + good_ + ":\n" + one);
  run = runMrnxTool({"list", "--json", good_, path("none.dat")});
  EXPECT_EQ(run.status, 2);
  std::string quoted;  // the name as a JSON string holds it: Windows names have backslashes
  // A name such as C:\a becomes C:\\a; names without backslashes pass unchanged.
  for (char c : good_) quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
  EXPECT_EQ(run.out.rfind("{\"file\":\"" + quoted + "\"}\n{\"entry\":1,", 0), 0u) << run.out;
  EXPECT_EQ(runMrnxTool({"list"}).status, 2);
  EXPECT_EQ(runMrnxTool({"verify"}).status, 2);
}

TEST_F(CommandLineTest, ADashReadsTheDataFileFromStandardInput) {
  ToolRun run = runWithInput({"verify", "-"}, workedExample());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "-: ok, 2 entries, 2 subentries, 0 compressed payloads decoded\n");
  run = runWithInput({"list", "-"}, workedExample());
  EXPECT_EQ(run.out, runMrnxTool({"list", good_}).out);
  run = runWithInput({"extract", "-", "1:1", "-o", "-"}, workedExample());
  EXPECT_EQ(run.status, 0) << run.err;
  // The explicit length 4 keeps the two zero bytes, at which a plain literal would end.
  EXPECT_EQ(run.out, std::string("ab\0\0", 4));
  run = runWithInput({"show", "-", "1"}, Bytes{1, 2, 3});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("mrnxtool: -: ", 0), 0u) << run.err;
}

}  // namespace
}  // namespace mrnx::testing
