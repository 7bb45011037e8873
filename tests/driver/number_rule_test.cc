// Tests of the number rules: base detection, signs, junk after the digits, and the clamping
// and wrapping of values beyond 32 bits.
#include "driver/number_rule.h"

#include <gtest/gtest.h>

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
  for (const auto& c : cases) EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace mrnx::driver
