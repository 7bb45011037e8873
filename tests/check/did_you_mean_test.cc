// Edit distance and the nearest keyword, and the -W switches.
#include "check/did_you_mean.h"

#include <gtest/gtest.h>

#include "check/warnings.h"

namespace mrnx::check {
namespace {

TEST(DidYouMeanTest, DistanceIgnoresCaseAndCountsEachEdit) {
  EXPECT_EQ(editDistance("string", "STRING"), 0u);
  EXPECT_EQ(editDistance("STIRNG", "STRING"), 2u);
  EXPECT_EQ(editDistance("STRIN", "STRING"), 1u);
  EXPECT_EQ(editDistance("", "DB"), 2u);
  // k to s, e to i, and an added g make three.
  EXPECT_EQ(editDistance("kitten", "sitting"), 3u);
}

TEST(DidYouMeanTest, SuggestsWithinTwoEditsAndNothingForStrayLetters) {
  EXPECT_EQ(nearestKeyword("STIRNG", kCommandKeywords), "STRING");
  EXPECT_EQ(nearestKeyword("ENDSUBB", kCommandKeywords), "ENDSUB");
  EXPECT_EQ(nearestKeyword("strcmpz", kKindKeywords), "STRCMP");
  EXPECT_EQ(nearestKeyword("FORMATED", kKindKeywords), "FORMATTED");
  EXPECT_EQ(nearestKeyword("WORD", kFieldKeywords), "");
  // X is only two edits from a two-letter word such as DB, so the limit of two alone would not
  // rule out a suggestion.
  EXPECT_EQ(nearestKeyword("X", kCommandKeywords), "");
  EXPECT_EQ(nearestKeyword("BANANA", kCommandKeywords), "");
}

TEST(WarningSwitchesTest, EachFormTurnsWarningsOnOffOrIntoErrors) {
  // One object takes every switch in turn, so each check rests on the switches before it and the
  // order matters.
  WarningSwitches s;
  std::string error;
  EXPECT_TRUE(s.enabled(Warning::kOverflow));
  EXPECT_FALSE(s.enabled(Warning::kUncompressed));
  ASSERT_TRUE(s.take("-Wno-overflow", &error));
  EXPECT_FALSE(s.enabled(Warning::kOverflow));
  // The later switch wins over -Wno-overflow, yet kUncompressed stays off until it is named.
  ASSERT_TRUE(s.take("-Wall", &error));
  EXPECT_TRUE(s.enabled(Warning::kOverflow));
  EXPECT_FALSE(s.enabled(Warning::kUncompressed));
  ASSERT_TRUE(s.take("-Wuncompressed", &error));
  EXPECT_TRUE(s.enabled(Warning::kUncompressed));
  ASSERT_TRUE(s.take("-Werror", &error));
  EXPECT_TRUE(s.isError(Warning::kEmpty));
  // Being enabled is not enough for -Werror to make this one an error.
  EXPECT_FALSE(s.isError(Warning::kUncompressed));
  ASSERT_TRUE(s.take("-Wno-error=empty", &error));
  EXPECT_FALSE(s.isError(Warning::kEmpty));
  ASSERT_TRUE(s.take("-Wno-error", &error));
  // Checked on kOverflow because kEmpty had already lost its error state through the switch naming
  // it.
  EXPECT_FALSE(s.isError(Warning::kOverflow));
  ASSERT_TRUE(s.take("-Werror=empty", &error));
  EXPECT_TRUE(s.isError(Warning::kEmpty));
  EXPECT_FALSE(s.take("-Woverflw", &error));
  EXPECT_EQ(error, "unknown warning 'overflw'; did you mean 'overflow'?");
  EXPECT_FALSE(s.take("-Wnothing-like-it", &error));
}

}  // namespace
}  // namespace mrnx::check
