// deps on definition files with IF/IFNOT includes: the rule names exactly the files the
// compiler reads under the given symbols, missing ones included, escaped for make.
#include <gtest/gtest.h>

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
    std::vector<std::string> includes;
    std::string error;
    ASSERT_TRUE(scanDependencies(kDefinition, c.symbols, &includes, &error)) << error;
    EXPECT_EQ(includes, c.includes) << c.symbols.size();
  }
}

TEST(DependencyScanTest, RefusesALineTooLong) {
  std::vector<std::string> includes;
  std::string error;
  std::string text = "ENTRY\n" + std::string(88, 'x') + "\n" + std::string(89, 'y') + "\n";
  EXPECT_FALSE(scanDependencies(text, {}, &includes, &error));
  EXPECT_EQ(error, "line 3: longer than 88 characters");
}

class DepsCommandTest : public testing::TempDirTest {};

TEST_F(DepsCommandTest, PrintsTheMakeRule) {
  std::string def = writeText("my defs.def", kDefinition);
  std::string escaped = path("my\\ defs.def");
  testing::ToolRun run = testing::runMrnxTool({"deps", def});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "mrnx.dat: " + escaped + " always.txt full.txt two\\ words.txt\n");

  run = testing::runMrnxTool({"deps", def, "-dDEMO", "-n", "-o", "out#1.dat"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "out\\#1.dat: " + escaped + " always.txt demo.txt two\\ words.txt\n");

  run = testing::runMrnxTool({"deps", def, "-d", "other"});
  EXPECT_EQ(run.out, "mrnx.dat: " + escaped + " always.txt full.txt two\\ words.txt\n");

  run = testing::runMrnxTool({"deps", path("none.def")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "mrnxtool: " + path("none.def") + ": No such file or directory\n");
}

}  // namespace
}  // namespace mrnx::tool
