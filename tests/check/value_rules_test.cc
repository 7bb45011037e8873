// The quick test of value tokens against the whole number rule it stands in for: it never
// passes a token the rule warns about, and decides every token of its forms as the rule does.
#include "check/value_rules.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

namespace mrnx::testing {
namespace {

using driver::ValueField;

constexpr ValueField kFields[] = {ValueField::kByte, ValueField::kWord, ValueField::kLong,
                                  ValueField::kUnsignedLong};

// The forms plainlyFits() reads itself: -?[0-9]{1,9} or 0[xX][0-9a-fA-F]{1,7}.
bool plainForm(const std::string& token) {
  const auto all = [&](std::size_t from, std::size_t most, bool hex) {
    const std::size_t n = token.size() - from;
    if (n == 0 || n > most) return false;
    for (std::size_t i = from; i < token.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(token[i])) &&
          !(hex && std::isxdigit(static_cast<unsigned char>(token[i])))) {
        return false;
      }
    }
    return true;
  };
  if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    return all(2, 7, true);
  }
  return all(!token.empty() && token[0] == '-' ? 1 : 0, 9, false);
}

void expectAgreement(const std::string& token) {
  for (const ValueField field : kFields) {
    const bool quick = check::plainlyFits(token.c_str(), field);
    const bool whole = check::warnsNothing(token.c_str(), field);
    if (quick) {
      EXPECT_TRUE(whole) << "'" << token << "' " << static_cast<int>(field);
    }
    if (plainForm(token)) {
      EXPECT_EQ(quick, whole) << "'" << token << "' " << static_cast<int>(field);
    }
  }
}

TEST(ValueRulesTest, QuickTestAgreesWithTheNumberRule) {
  for (const char* token :
       {"0",      "255",  "256",  "-128",       "-129",        "65535",     "65536",
        "-32769", "0x1f", "0XFF", "0x100",      "0x",          "0xg",       "-0x1",
        "+5",     "12ab", " 5",   "999999999",  "1234567890",  "0x1234567", "0x12345678",
        "-",      "007",  "-0",   "4294967295", "-2147483648", "0x0000001"}) {
    expectAgreement(token);
  }
  std::mt19937 random(20261220);
  const std::string alphabet = "0123456789-+xXaAfFgz ;";
  for (int i = 0; i < 200000; ++i) {
    std::string token;
    const int length = 1 + static_cast<int>(random() % 11);
    // Mostly digits, so that long numbers near the fields' limits come up often.
    for (int k = 0; k < length; ++k) {
      token += random() % 4 != 0 ? alphabet[random() % 10] : alphabet[random() % alphabet.size()];
    }
    if (random() % 8 == 0) token = "0x" + token;
    expectAgreement(token);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace mrnx::testing
