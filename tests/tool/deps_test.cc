// deps on definition files with IF/IFNOT includes: the rule names exactly the files the
// compiler reads under the given symbols, missing ones included, escaped for make; deps takes
// the compiler's options and its own -MF, -MT, -MP and --base.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tool/tool_runner.h"
#include "tool/dependency_scan.h"

namespace mrnx::tool {
namespace {

const char kDefinition[] =
    "; STRFILE in a comment is no include\n"
    "ENTRY\n"
    "SUBENTRY STRING\n"
    "STRFILE always.txt\n"
    "IF DEMO STRFILE demo.txt\n"
    "IFNOT DEMO STRFILE full.txt\n"
    "if demo ;STRFILE comment.txt\n"
    "IF DEMO IFNOT DEMO STRFILE nested.txt\n"
    "strfile \"two words.txt\"\r\n"
    "STRFILE always.txt\n"
    "STRFILE a b\n"
    "ENDSUB\n"
    "ENDENT\n"
    "\x1aSTRFILE after-ctrl-z.txt\n";

TEST(DependencyScanTest, FollowsConditionsAsTheCompilerDoes) {
  struct Case {
    std::vector<std::string> symbols;
    std::vector<std::string> includes;
  };
  const Case cases[] = {
      {{}, {"always.txt", "full.txt", "two words.txt", "always.txt"}},
      {{"demo"}, {"always.txt", "demo.txt", "two words.txt", "always.txt"}},
      {{"OTHER", "Demo"}, {"always.txt", "demo.txt", "two words.txt", "always.txt"}},
  };
  for (const Case& c : cases) {
    std::vector<Include> includes;
    std::string error;
    ASSERT_TRUE(scanDependencies(kDefinition, c.symbols, &includes, &error)) << error;
    std::vector<std::string> names;
    for (const Include& include : includes) names.push_back(include.name);
    EXPECT_EQ(names, c.includes) << c.symbols.size();
  }
  std::vector<Include> includes;
  std::string error;
  ASSERT_TRUE(scanDependencies(kDefinition, {}, &includes, &error));
  EXPECT_EQ(includes.front(), (Include{"always.txt", 4}));
  // Line numbers start at 1 and count comments and lines whose condition fails.
  EXPECT_EQ(includes.back(), (Include{"always.txt", 10}));
}

TEST(DependencyScanTest, RefusesALineTooLong) {
  std::vector<Include> includes;
  std::string error;
  std::string text = "ENTRY\n" + std::string(88, 'x') + "\n" + std::string(89, 'y') + "\n";
  EXPECT_FALSE(scanDependencies(text, {}, &includes, &error));
  EXPECT_EQ(error, "line 3: longer than 88 characters");
}

// deps runs in a folder of its own, as a build runs the compiler: names are relative to it.
class DepsCommandTest : public testing::TempDirTest {
 protected:
  // The base SetUp comes first because the files are written into its folder. mrnxdata.def is the
  // name deps reads when no -i is given. Its two includes are never created, and their names hold
  // the characters make treats specially: #, $ and the colon.
  void SetUp() override {
    TempDirTest::SetUp();
    writeText("my defs.def", kDefinition);
    writeText("mrnxdata.def", "ENTRY\nSUBENTRY STRING\nSTRFILE a#1.txt\nSTRFILE $x:y\nENDSUB\n");
    // The current folder belongs to the whole process, so the old one is kept for TearDown to
    // restore.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // The process must leave the folder before the base class cleans up, as Windows does not
    // remove a folder that is in use as the current one.
    std::filesystem::current_path(previous_);
    TempDirTest::TearDown();
  }
  std::filesystem::path previous_;
};

TEST_F(DepsCommandTest, TakesTheCompilersOptionsAndWritesTheRule) {
  // The scan reports always.txt twice, but the rule names it once.
  const std::string myDefs = "my\\ defs.def always.txt";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  // The later -inone.def names no existing file and still does no harm, since the first -i wins.
  // Each -MT adds a target, and together they replace the name from -o. The -MP option adds an
  // empty rule for each include but none for the definition file. The base folder goes before the
  // definition and its includes, not before the target; a slash at its end is not doubled, and a
  // lone dot adds nothing.
  const Case cases[] = {
      // The compiler's grammar: defaults, letters in any case, '/' or '-', first -i/-o wins.
      {{}, 0, "mrnx.dat: mrnxdata.def a\\#1.txt $$x\\:y\n"},
      {{"-imy defs.def"}, 0, "mrnx.dat: " + myDefs + " full.txt two\\ words.txt\n"},
      {{"-Imy defs.def", "/dDEMO", "-N", "-oout#1.dat"},
       0,
       "out\\#1.dat: " + myDefs + " demo.txt two\\ words.txt\n"},
      {{"-ofirst.dat", "-osecond.dat", "/Dother", "-imy defs.def", "-inone.def"},
       0,
       "first.dat: " + myDefs + " full.txt two\\ words.txt\n"},
      {{"-nfoo", "-d"}, 0, "mrnx.dat: mrnxdata.def a\\#1.txt $$x\\:y\n"},
      // deps' own options: target, phony rules, the base folder and the depfile on stdout.
      {{"-MT", "all data", "-MTstamp"}, 0, "all\\ data stamp: mrnxdata.def a\\#1.txt $$x\\:y\n"},
      {{"-MP", "-oo.dat"}, 0, "o.dat: mrnxdata.def a\\#1.txt $$x\\:y\n\na\\#1.txt:\n\n$$x\\:y:\n"},
      {{"--base", "../src dir", "-MTt"},
       0,
       "t: ../src\\ dir/mrnxdata.def ../src\\ dir/a\\#1.txt ../src\\ dir/$$x\\:y\n"},
      {{"--base=/abs/", "-o/out/x.dat"},
       0,
       "/out/x.dat: /abs/mrnxdata.def /abs/a\\#1.txt /abs/$$x\\:y\n"},
      {{"-MF", "-", "--base=."}, 0, "mrnx.dat: mrnxdata.def a\\#1.txt $$x\\:y\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"deps"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing::ToolRun run = testing::runMrnxTool(args);
    EXPECT_EQ(run.status, c.status) << args.size() << " " << run.err;
    EXPECT_EQ(run.out, c.out) << args.size();
  }
}

TEST_F(DepsCommandTest, RefusesWhatTheCompilerRefusesAndNamesNoRuleHolds) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string hint = "\nTry 'mrnxtool deps --help'.\n";
  // Values must be attached, so in the second row -o stands alone without complaint and x.dat is
  // what gets refused. Mistakes in the options end with the hint; a definition file that cannot be
  // opened has status 2 as well, but no hint.
  const Case cases[] = {
      {{"my defs.def"},
       2,
       "mrnxtool: deps: 'my defs.def' is not a compiler option (-dSYM, -n, -iFILE, -oFILE, "
       "values attached)" +
           hint},
      {{"-o", "x.dat"},
       2,
       "mrnxtool: deps: 'x.dat' is not a compiler option (-dSYM, -n, -iFILE, -oFILE, values "
       "attached)" +
           hint},
      {{"-x"}, 2, "mrnxtool: deps: unknown compiler option '-x'" + hint},
      {{"-"}, 2, "mrnxtool: deps: unknown compiler option '-'" + hint},
      {{"--json"}, 2, "mrnxtool: deps: unknown compiler option '--json'" + hint},
      {{"-MF"}, 2, "mrnxtool: deps: option -MF needs a value" + hint},
      {{"-inone.def"}, 2, "mrnxtool: none.def: No such file or directory\n"},
      {{"-MTa\nb"},
       2,
       "mrnxtool: deps: target 'a\nb' holds a line break, which a make rule cannot hold" + hint},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"deps"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    testing::ToolRun run = testing::runMrnxTool(args);
    EXPECT_EQ(run.status, c.status) << args.back();
    EXPECT_EQ(run.err, c.err) << args.back();
    // A refused run prints no part of a rule, so a build that redirects the output cannot pick up
    // half of one.
    EXPECT_EQ(run.out, "") << args.back();
  }
  // A STRFILE name with a line break would write a second rule: refused, naming its line.
  writeText("nl.def", "ENTRY\nSUBENTRY STRING\nSTRFILE ok.txt\nSTRFILE \"in.txt\\nall:\"\n");
  testing::ToolRun run = testing::runMrnxTool({"deps", "-inl.def"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "mrnxtool: nl.def: line 4: STRFILE name holds a line break, which a make rule cannot "
            "hold\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(DepsCommandTest, WritesTheDepfileWholeAndAnswersHelp) {
  testing::ToolRun run = testing::runMrnxTool({"deps", "-MF", "sub.d", "-MP", "-ox.dat"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // The tool was given a relative name; it lands in the test's folder because SetUp made that the
  // current one.
  std::vector<std::uint8_t> bytes = readFile(path("sub.d"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "x.dat: mrnxdata.def a\\#1.txt $$x\\:y\n\na\\#1.txt:\n\n$$x\\:y:\n");
  // A failed run leaves the earlier depfile as it was.
  run = testing::runMrnxTool({"deps", "-MFsub.d", "-inone.def"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(readFile(path("sub.d")), bytes);

  // The compiler's own usage switch also brings up the help of deps, and an option standing before
  // it does not get in the way.
  for (const char* ask : {"-h", "--help", "-?"}) {
    run = testing::runMrnxTool({"deps", "-dX", ask});
    EXPECT_EQ(run.status, 0) << ask;
    // rfind with position 0 can match only at the start, so this tests how the output begins.
    EXPECT_EQ(run.out.rfind("Usage: mrnxtool deps ", 0), 0u) << ask;
    for (const char* option :
         {"-dSYM", "-iDEF", "-oOUT", "-MF FILE", "-MT TARGET", "-MP", "--base=DIR"}) {
      EXPECT_NE(run.out.find(option), std::string::npos) << ask << " " << option;
    }
  }
}

}  // namespace
}  // namespace mrnx::tool
