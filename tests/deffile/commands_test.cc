// Tests of command classification: every keyword in any case, and near misses that must
// stay unknown.
#include "deffile/commands.h"

#include <gtest/gtest.h>

#include <string>

namespace mrnx::deffile {
namespace {

TEST(CommandsTest, KeywordsInAnyCase) {
  const struct {
    const char* token;
    Command command;
  } cases[] = {
      {"VERSION", Command::kVersion}, {"entry", Command::kEntry},
      {"EndEnt", Command::kEndent},   {"SUBENTRY", Command::kSubentry},
      {"endsub", Command::kEndsub},   {"String", Command::kString},
      {"db", Command::kDb},           {"Dw", Command::kDw},
      {"dD", Command::kDd},           {"DDU", Command::kDdu},
      {"strfile", Command::kStrfile}, {"FORMAT", Command::kFormat},
      {"define", Command::kDefine},   {"DATA", Command::kData},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(classifyCommand(c.token), c.command) << c.token;
    EXPECT_EQ(classifyCommand(commandName(c.command)), c.command) << c.token;
  }
}

TEST(CommandsTest, NearMissesAreUnknown) {
  for (const char* token :
       {"", "D", "DX", "DBX", "DDUU", "ENTRIES", "ENTR", "SUBENTRYX", "IF", "IFNOT", ";ENTRY",
        "ENTRY;", "\xC4\xC2", "D\xC2", "\xC5NTRY", "DA\x14\x01", "VERSIONS", "STRING2", "D B"}) {
    EXPECT_EQ(classifyCommand(token), Command::kUnknown) << token;
  }
  std::string longToken(200, 'E');
  EXPECT_EQ(classifyCommand(longToken.c_str()), Command::kUnknown);
}

}  // namespace
}  // namespace mrnx::deffile
