// SUBENTRY keywords: every kind in any case, with compression on and off, against a plain
// reading of the keyword table; near misses and other lengths are no kind.
#include "driver/subentry_type.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "deffile/ascii.h"

namespace mrnx::driver {
namespace {

// `type` is the answer with compression on, `plain` the one with it off.
struct Kind {
  const char* keyword;
  SubentryType type;
  SubentryType plain;
};

// Keywords stay in capitals, because the test makes lowercase letters by setting bit 0x20, which
// would leave letters already small unchanged.
constexpr Kind kKinds[] = {
    {"STRING", SubentryType::kString, SubentryType::kString},
    {"RAWDATA", SubentryType::kRawData, SubentryType::kRawData},
    {"STRCMP", SubentryType::kStrCmp, SubentryType::kString},
    {"STRCMPK", SubentryType::kStrCmpK, SubentryType::kString},
    {"STRCMPT", SubentryType::kStrCmpT, SubentryType::kString},
    {"STRCMPA", SubentryType::kStrCmpA, SubentryType::kString},
    {"STRCMPX", SubentryType::kStrCmpX, SubentryType::kString},
    {"FORMATTED", SubentryType::kFormatted, SubentryType::kFormatted},
    {"FORMATTEDCOMPX", SubentryType::kFormattedCompX, SubentryType::kFormatted},
    {"RAWDATACOMPX", SubentryType::kRawDataCompX, SubentryType::kRawData},
};

// The reference answer: a search for the whole keyword, row by row. No two keywords are equal, so
// the order of the rows does not matter.
SubentryType byTable(const std::string& keyword, bool compression) {
  for (const Kind& kind : kKinds) {
    if (deffile::equalsIgnoreCase(keyword, kind.keyword))
      return compression ? kind.type : kind.plain;
  }
  return SubentryType::kInvalid;
}

TEST(SubentryTypeTest, KeywordsInAnyCaseAndNearMisses) {
  std::mt19937 random(5);
  for (int n = 0; n < 100000; ++n) {
    std::string keyword = kKinds[random() % std::size(kKinds)].keyword;
    for (char& c : keyword) {
      if (random() % 2) c = static_cast<char>(c | 0x20);
    }
    // Half the draws stay valid keywords, the rest are altered. An altered one may still be a
    // keyword: STRCMPK loses its last letter and is STRCMP, STRCMP gains an X and is STRCMPX, and
    // flipping bit 0x20 only changes a letter's case. So the table decides what is expected.
    switch (random() % 6) {
      case 0: keyword.pop_back(); break;
      case 1: keyword += "X"; break;
      case 2: keyword[random() % keyword.size()] ^= static_cast<char>(1 << (random() % 8)); break;
      default: break;
    }
    for (const bool compression : {true, false}) {
      ASSERT_EQ(subentryTypeFromKeyword(keyword, compression), byTable(keyword, compression))
          << keyword << " compression " << compression;
    }
  }
  // Fixed answers that do not pass through the table; the loop never makes a keyword shorter than
  // five characters.
  EXPECT_EQ(subentryTypeFromKeyword("", true), SubentryType::kInvalid);
  EXPECT_EQ(subentryTypeFromKeyword("strcmpx", true), SubentryType::kStrCmpX);
  EXPECT_EQ(subentryTypeFromKeyword("FormattedCompX", false), SubentryType::kFormatted);
}

}  // namespace
}  // namespace mrnx::driver
