// Make-rule escaping: the characters make and ninja treat specially in a rule's names.
#include "tool/make_rule.h"

#include <gtest/gtest.h>

namespace mrnx::tool {
namespace {

TEST(MakeRuleTest, EscapesNamesAsMakeReadsThem) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain.txt", "plain.txt"},
      {"two words.txt", "two\\ words.txt"},
      {"tab\there", "tab\\\there"},
      {"#hash", "\\#hash"},
      {"$cost", "$$cost"},
      {"dir\\ x", "dir\\\\\\ x"},
      {"c:\\dos\\file", "c:\\dos\\file"},
  };
  for (const auto& [name, escaped] : cases) EXPECT_EQ(escapeForMake(name), escaped) << name;
}

TEST(MakeRuleTest, RuleListsEachNameOnce) {
  EXPECT_EQ(makeRule("mrnx.dat", {"mrnxdata.def", "a b.txt", "c.txt", "a b.txt"}),
            "mrnx.dat: mrnxdata.def a\\ b.txt c.txt\n");
  EXPECT_EQ(makeRule("out $1.dat", {"x.def"}), "out\\ $$1.dat: x.def\n");
}

}  // namespace
}  // namespace mrnx::tool
