// FORMAT field keywords: every field type in any case, against a plain reading of the keyword
// table; near misses, other lengths and bytes that differ from a letter only in bit 5 are
// no type.
#include "driver/field_type.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "deffile/ascii.h"

namespace mrnx::driver {
namespace {

struct Field {
  const char* keyword;
  FieldType type;
};

constexpr Field kFields[] = {{"CHAR", FieldType::kChar},
                             {"INT", FieldType::kInt},
                             {"LONG", FieldType::kLong},
                             {"IGNORE", FieldType::kIgnore}};

bool byTable(const std::string& keyword, FieldType* type) {
  for (const Field& field : kFields) {
    if (deffile::equalsIgnoreCase(keyword, field.keyword)) {
      *type = field.type;
      return true;
    }
  }
  return false;
}

TEST(FieldTypeTest, KeywordsInAnyCaseAndNearMisses) {
  std::mt19937 random(7);
  for (int n = 0; n < 100000; ++n) {
    std::string keyword = kFields[random() % std::size(kFields)].keyword;
    for (char& c : keyword) {
      if (random() % 2) c = static_cast<char>(c | 0x20);
    }
    switch (random() % 6) {
      case 0: keyword.pop_back(); break;
      case 1: keyword += "G"; break;
      case 2: keyword[random() % keyword.size()] ^= static_cast<char>(1 << (random() % 8)); break;
      default: break;
    }
    FieldType expected = FieldType::kLong;
    FieldType found = FieldType::kLong;
    const bool known = byTable(keyword, &expected);
    ASSERT_EQ(fieldTypeFromKeyword(keyword, &found), known) << keyword;
    if (known) {
      EXPECT_EQ(found, expected) << keyword;
    }
  }
  FieldType type;
  for (const char* other : {"", "I", "IN", "CHARS", "IGNORED", "LONGLONG", "INT\x80", "\x80NT"}) {
    EXPECT_FALSE(fieldTypeFromKeyword(other, &type)) << other;
  }
  ASSERT_TRUE(fieldTypeFromKeyword("iGnOrE", &type));
  EXPECT_EQ(type, FieldType::kIgnore);
}

}  // namespace
}  // namespace mrnx::driver
