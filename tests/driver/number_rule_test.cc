// Tests of the number rules: base detection, signs, junk after the digits, and the clamping
// and wrapping of values beyond 32 bits.
#include "driver/number_rule.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace mrnx::driver {
namespace {

struct NumberCase {
  const char* token;
  std::uint32_t asSigned;
  std::uint32_t asUnsigned;
};

TEST(NumberRuleTest, ValueTokens) {
  const NumberCase cases[] = {
      {"0", 0, 0},
      {"300", 300, 300},
      {"010", 10, 10},  // a leading zero is not octal
      {"0x1f", 31, 31},
      {"0X1F", 31, 31},
      {"0x", 0, 0},
      {"0xg", 0, 0},
      {"12abc", 12, 12},
      {"abc", 0, 0},
      {"", 0, 0},
      {"-1", 0xFFFFFFFF, 0xFFFFFFFF},
      {"+7", 7, 7},
      {"-0x10", 0, 0},  // the sign hides the prefix, and base 10 stops at the x
      {"+0x10", 0, 0},
      {"0x1FF", 0x1FF, 0x1FF},
      {"0xFFFFFFFF", 0x7FFFFFFF, 0xFFFFFFFF},
      {"0x100000000", 0x7FFFFFFF, 0xFFFFFFFF},
      {"2147483647", 0x7FFFFFFF, 0x7FFFFFFF},
      {"2147483648", 0x7FFFFFFF, 0x80000000},
      {"-2147483648", 0x80000000, 0x80000000},
      {"-2147483649", 0x80000000, 0x7FFFFFFF},
      {"4294967295", 0x7FFFFFFF, 0xFFFFFFFF},
      {"4294967296", 0x7FFFFFFF, 0xFFFFFFFF},
      {"-4294967295", 0x80000000, 1},
      {"-4294967296", 0x80000000, 0xFFFFFFFF},
      {"99999999999999999999999", 0x7FFFFFFF, 0xFFFFFFFF},
      {" 5", 5, 5},  // a quoted token may begin with white space
      {"--5", 0, 0},
      {"0x0x5", 0, 0},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(parseNumber(c.token, false), c.asSigned) << c.token;
    EXPECT_EQ(parseNumber(c.token, true), c.asUnsigned) << c.token;
    // The same token given by its text, as the one-pass route reads it.
    EXPECT_EQ(parseNumber(std::string_view(c.token), false), c.asSigned) << c.token;
    EXPECT_EQ(parseNumber(std::string_view(c.token), true), c.asUnsigned) << c.token;
  }
}

TEST(NumberRuleTest, DecimalValuesWrap) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"7", 7},
      {"-7", -7},
      {"+7", 7},
      {"0x10", 0},
      {"abc", 0},
      {"", 0},
      {"  12x", 12},
      {"4294967297", 1},
      {"2147483648", -2147483647 - 1},
      {"-2147483649", 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
    EXPECT_EQ(parseDecimal(std::string_view(c.text)), c.value) << c.text;
  }
}

// The rules read from a token's text against the rules read from a NUL-terminated token, on
// random tokens built from the characters that matter to them: every length up to eleven, so
// that the short forms read at once and the longer ones that are not meet at their borders.
TEST(NumberRuleTest, TextFormsReadAsTerminatedTokens) {
  static const char kAlphabet[] = "0123456789abcdefxX-+ g9F0";
  std::mt19937 random(7);
  for (int n = 0; n < 200000; ++n) {
    std::string token;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      // Mostly digits, with a prefix or a sign now and then, so that most tokens are numbers.
      const std::size_t pickFrom = random() % 4 == 0 ? sizeof kAlphabet - 1 : 10;
      token += kAlphabet[random() % pickFrom];
    }
    if (random() % 3 == 0) token.insert(0, random() % 2 ? "0x" : "-");
    for (const bool isUnsigned : {false, true}) {
      ASSERT_EQ(parseNumber(std::string_view(token), isUnsigned),
                parseNumber(token.c_str(), isUnsigned))
          << "'" << token << "' unsigned " << isUnsigned;
    }
    ASSERT_EQ(parseDecimal(std::string_view(token)), parseDecimal(token.c_str())) << token;
  }
}

}  // namespace
}  // namespace mrnx::driver
