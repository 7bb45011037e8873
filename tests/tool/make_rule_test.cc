// Make-rule escaping: the characters make and ninja treat specially in a rule's names, the
// names refused because no rule holds them, and the phony rules of -MP.
#include "tool/make_rule.h"

#include <gtest/gtest.h>

namespace mrnx::tool {
namespace {

TEST(MakeRuleTest, EscapesNamesAsMakeAndNinjaReadThem) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain.txt", "plain.txt"},
      {"two words.txt", "two\\ words.txt"},
      {"#hash", "\\#hash"},
      {"$cost", "$$cost"},
      {"a:b", "a\\:b"},
      {"dir\\ x", "dir\\\\\\ x"},
      {"c:\\dos\\file", "c\\:\\dos\\file"},
      {"50%.txt", "50%.txt"},
  };
  for (const auto& [name, escaped] : cases) {
    EXPECT_EQ(unwritableInRule(name), "") << name;
    EXPECT_EQ(escapeForMake(name), escaped) << name;
  }
}

// Reasons are compared in full, so rewording one breaks this test. A backslash is refused before
// #, $ or :, though it can be written before a blank.
TEST(MakeRuleTest, RefusesNamesNoRuleHolds) {
  const std::pair<std::string, std::string> cases[] = {
      {"in.txt\nall:", "holds a line break"},
      {"a\rb", "holds a line break"},
      {"tab\there", "holds a tab"},
      {"dir\\", "ends in a backslash"},
      {"x\\#y", "holds a backslash before '#'"},
      {"x\\$y", "holds a backslash before '$'"},
      {"x\\:y", "holds a backslash before ':'"},
  };
  for (const auto& [name, why] : cases) EXPECT_EQ(unwritableInRule(name), why) << name;
}

// A repeated prerequisite keeps its first place. With true, the distinct ones after the first each
// get an empty rule behind a blank line; x.def, standing first, gets none.
TEST(MakeRuleTest, RuleListsEachNameOnceAndPhonyRulesForIncludes) {
  EXPECT_EQ(makeRule({"mrnx.dat"}, {"mrnxdata.def", "a b.txt", "c.txt", "a b.txt"}, false),
            "mrnx.dat: mrnxdata.def a\\ b.txt c.txt\n");
  EXPECT_EQ(makeRule({"out $1.dat", "stamp"}, {"x.def"}, false), "out\\ $$1.dat stamp: x.def\n");
  EXPECT_EQ(makeRule({"o.dat"}, {"x.def", "a b.txt", "c.txt", "c.txt"}, true),
            "o.dat: x.def a\\ b.txt c.txt\n\na\\ b.txt:\n\nc.txt:\n");
  EXPECT_EQ(makeRule({"o.dat"}, {"x.def"}, true), "o.dat: x.def\n");
}

}  // namespace
}  // namespace mrnx::tool
