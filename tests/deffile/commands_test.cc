// Tests of command classification: every keyword in any case, and near misses that must
// stay unknown.
#include "deffile/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

namespace mrnx::deffile {
namespace {

// classifyCommandWord on the first eight bytes of `token`, those past it zero.
Command byWord(const std::string& token) {
  std::uint64_t word = 0;
  for (std::size_t i = std::min<std::size_t>(token.size(), 8); i-- > 0;) {
    word = word << 8 | static_cast<std::uint8_t>(token[i]);
  }
  return classifyCommandWord(word, token.size());
}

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
    EXPECT_EQ(byWord(c.token), c.command) << c.token;
  }
}

TEST(CommandsTest, NearMissesAreUnknown) {
  for (const char* token :
       {"", "D", "DX", "DBX", "DDUU", "ENTRIES", "ENTR", "SUBENTRYX", "IF", "IFNOT", ";ENTRY",
        "ENTRY;", "\xC4\xC2", "D\xC2", "\xC5NTRY", "DA\x14\x01", "VERSIONS", "STRING2", "D B"}) {
    EXPECT_EQ(classifyCommand(token), Command::kUnknown) << token;
    EXPECT_EQ(byWord(token), Command::kUnknown) << token;
  }
  std::string longToken(200, 'E');
  EXPECT_EQ(classifyCommand(longToken.c_str()), Command::kUnknown);
}

// The word comparison against the letter-by-letter one on random tokens of keyword letters,
// both cases and the bytes that clearing bit 5 makes look like capitals.
TEST(CommandsTest, WordClassificationMatches) {
  static const char kBytes[] = "ABDEFGIMNORSTUVWYabdefgimnorstuvwy\x01\xC1\xE1\x05 ";
  std::mt19937 random(3);
  for (int n = 0; n < 200000; ++n) {
    std::string token;
    const std::size_t length = random() % 10;
    for (std::size_t i = 0; i < length; ++i) token += kBytes[random() % (sizeof kBytes - 1)];
    if (random() % 4 == 0) token = commandName(static_cast<Command>(random() % 14));
    ASSERT_EQ(byWord(token), classifyCommand(token.data(), token.size())) << token;
  }
}

}  // namespace
}  // namespace mrnx::deffile
