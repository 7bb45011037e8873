// Tests of the dictionary: seeding of each mode, the growth rule of learnByte, finding
// nodes by code, the width rule and the full dictionary.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "lzw/compression_engine.h"
#include "test_support.h"

namespace mrnx::lzw::testing {
namespace {

// A node's parent is a code, not a pointer, so the climb goes through nodeForCode. It meets the
// last byte first, hence the insertion at the front. A null node gives an empty string.
std::string stringOf(const CompNode* node, const CompressionEngine& engine) {
  std::string s;
  while (node != nullptr) {
    s.insert(s.begin(), static_cast<char>(node->byteValue));
    node = node->parent == kNoNode ? nullptr : engine.nodeForCode(node->parent);
  }
  return s;
}

void learn(CompressionEngine* engine, const std::string& bytes) {
  for (char c : bytes) engine->learnByte(static_cast<std::uint8_t>(c));
}

struct SeedCase {
  std::uint16_t mode;
  std::uint16_t nextCode;
  std::uint16_t codeWidth;
  std::vector<std::pair<std::uint8_t, std::uint16_t>> codes;  // byte -> seeded code
  std::vector<std::uint8_t> absent;
};

TEST(DictionaryTest, SeedingModes) {
  // Codes follow ascending byte order and skip bytes outside the set. In mode 3 the 52 letters
  // take 1 to 52, so 53 comes next and 6 bits suffice; in mode 2 ' ' has code 2 and 'A' code 65 -
  // 30 = 35.
  const SeedCase cases[] = {
      {0, 256, 8, {{0x01, 1}, {'A', 'A'}, {0xFF, 255}}, {}},
      {7, 256, 8, {{0x01, 1}, {0xFF, 255}}, {}},
      {1,
       40,
       6,
       {{'!', 1}, {'#', 2}, {'0', 3}, {'9', 12}, {'A', 13}, {'Z', 38}, {'_', 39}},
       {'a', ' ', '"', 0x01}},
      {2, 97, 7, {{0x01, 1}, {' ', 2}, {'A', 'A' - 30}, {0x7E, 96}}, {0x02, 0x1F, 0x7F, 0xFF}},
      {3, 53, 6, {{'A', 1}, {'Z', 26}, {'a', 27}, {'z', 52}}, {'0', ' ', '_', 0x01}},
  };
  for (const SeedCase& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    VectorEngine engine(c.mode);
    EXPECT_EQ(engine.nextCode(), c.nextCode);
    EXPECT_EQ(engine.codeWidth(), c.codeWidth);
    EXPECT_EQ(engine.status(), kStatusOk);
    EXPECT_EQ(engine.learnCursor(), nullptr);
    // Byte 0 belongs to the root with code 0 in these modes, which is why the seeded codes start
    // at 1.
    EXPECT_EQ(engine.topLevelNode(0), engine.root());
    EXPECT_EQ(engine.root()->code, 0);
    for (auto [byte, code] : c.codes) {
      const CompNode* node = engine.topLevelNode(byte);
      ASSERT_NE(node, nullptr) << int(byte);
      EXPECT_EQ(node->code, code) << int(byte);
      EXPECT_EQ(node->parent, kNoNode);
      EXPECT_EQ(engine.nodeForCode(code), node);
    }
    for (std::uint8_t byte : c.absent) EXPECT_EQ(engine.topLevelNode(byte), nullptr) << int(byte);
    // The extra one accounts for the root's code 0.
    EXPECT_EQ(seededBytes(c.mode).size() + 1, c.nextCode);
  }
}

// A byte that extends the cursor's string moves the cursor down and adds nothing. Otherwise a new
// entry is made and the cursor restarts at that byte's top-level node. For "ABAB", B gives 53 to
// "AB", the second A gives 54 to "BA", and the last B finds "AB" again, leaving 55 as the next
// code.
TEST(DictionaryTest, LearnByteGrowthRule) {
  struct Case {
    std::string bytes;
    std::uint16_t nextCode;               // after learning
    std::string cursor;                   // string of learnCursor, or "-" for none
    std::vector<std::string> newEntries;  // strings of codes 53, 54, ...
  };
  // The explicit length keeps the leading zero byte, at which a plain literal would end.
  const std::string zeroA("\0A", 2);
  const Case cases[] = {
      {"AB", 54, "B", {"AB"}},
      {"AA", 54, "A", {"AA"}},
      {"AAA", 54, "AA", {"AA"}},
      {std::string("\0", 1), 53, std::string("\0", 1), {}},
      {zeroA, 54, "A", {zeroA}},
      {"ABAB", 55, "AB", {"AB", "BA"}},
      // A byte outside the set still extends the node before it, then leaves no cursor.
      {"A0", 54, "-", {"A0"}},
      {"A0B", 54, "B", {"A0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    VectorEngine engine(3);
    learn(&engine, c.bytes);
    EXPECT_EQ(engine.nextCode(), c.nextCode);
    // "-" can stand for no cursor because mode 3 seeds letters, so no case here has a cursor
    // spelling it.
    if (c.cursor == "-") {
      EXPECT_EQ(engine.learnCursor(), nullptr);
    } else {
      EXPECT_EQ(stringOf(engine.learnCursor(), engine), c.cursor);
    }
    // Mode 3 hands out its first learned code at 53, so entry i must sit at 53 + i.
    for (std::size_t i = 0; i < c.newEntries.size(); ++i) {
      EXPECT_EQ(stringOf(engine.nodeForCode(static_cast<std::uint16_t>(53 + i)), engine),
                c.newEntries[i]);
    }
    // Learning alone must not write any codes.
    EXPECT_TRUE(engine.out.empty());
  }
}

TEST(DictionaryTest, NodeForCodeAnswersOnlyGivenCodes) {
  VectorEngine engine(3);
  // This learns "AB", "BC", "CA" and "ABC" as 53 to 56, so 57 is the first code that must answer
  // null.
  learn(&engine, "ABCABC");
  EXPECT_EQ(engine.nodeForCode(0), engine.root());
  const CompNode* newest = engine.nodeForCode(engine.nextCode() - 1);
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->code, engine.nextCode() - 1);
  EXPECT_EQ(engine.nodeForCode(engine.nextCode()), nullptr);
  EXPECT_EQ(engine.nodeForCode(0xFFFE), nullptr);
}

// The width rises as soon as the power of two itself is given. Mode 3 stays at 6 bits while 53 to
// 63 are handed out and goes to 7 with 64; mode 0 starts at 256, so its first learned entry
// already widens the codes.
TEST(DictionaryTest, WidthGrowsWhenAPowerOfTwoIsGiven) {
  struct Case {
    std::uint16_t mode;
    std::uint16_t widthBefore;
    std::uint16_t powerCode;  // the code whose giving widens the codes
  };
  for (const Case& c : {Case{3, 6, 64}, Case{1, 6, 64}, Case{2, 7, 128}, Case{0, 8, 256}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    VectorEngine engine(c.mode);
    const std::vector<std::uint8_t> set = seededBytes(c.mode);
    std::mt19937 rng(c.mode);
    while (engine.nextCode() <= c.powerCode) {
      const std::uint16_t before = engine.nextCode();
      engine.learnByte(set[rng() % set.size()]);
      // A byte that just moves the cursor gives no code, so there is no width to check.
      if (engine.nextCode() == before) continue;
      // `before` is the code just given.
      EXPECT_EQ(engine.codeWidth(), before < c.powerCode ? c.widthBefore : c.widthBefore + 1)
          << before;
    }
  }
}

TEST(DictionaryTest, FullDictionaryStopsGrowing) {
  VectorEngine engine(0);
  std::mt19937 rng(7);
  std::uint16_t widthAt8000 = 0;
  while (engine.nextCode() != kDictionaryFull) {
    engine.learnByte(static_cast<std::uint8_t>(rng()));
    // A next code of 0x8001 means 0x8000 was the last one given, the power of two that brings the
    // width to 16.
    if (engine.nextCode() == 0x8001) widthAt8000 = engine.codeWidth();
  }
  EXPECT_EQ(widthAt8000, 16);
  EXPECT_EQ(engine.codeWidth(), 16);
  // The last group of codes, 0xFFF8 to 0xFFFE, stays findable.
  for (std::uint32_t code = 0xFFF0; code <= 0xFFFE; ++code) {
    const CompNode* node = engine.nodeForCode(static_cast<std::uint16_t>(code));
    ASSERT_NE(node, nullptr) << code;
    EXPECT_EQ(node->code, code);
    // A real parent shows that these are learned entries, not seeded ones.
    EXPECT_NE(node->parent, kNoNode);
  }
  EXPECT_EQ(engine.nodeForCode(0xFFFF), nullptr);
  // With the dictionary full, learning must still move the cursor without adding entries. Mode 0
  // has a top-level node for any byte, so the cursor can't end up null.
  for (int i = 0; i < 100000; ++i) engine.learnByte(static_cast<std::uint8_t>(rng()));
  EXPECT_EQ(engine.nextCode(), kDictionaryFull);
  EXPECT_EQ(engine.codeWidth(), 16);
  EXPECT_NE(engine.learnCursor(), nullptr);
}

TEST(DictionaryTest, ResetReseedsAnotherMode) {
  VectorEngine engine(0);
  learn(&engine, "hello hello hello");
  engine.reset(3);
  EXPECT_EQ(engine.nextCode(), 53);
  EXPECT_EQ(engine.codeWidth(), 6);
  EXPECT_EQ(engine.learnCursor(), nullptr);
  // 'a' has code 27 in mode 3, so 'h', seven letters on, has 34. Mode 0's node for '0' must be
  // gone.
  EXPECT_EQ(engine.topLevelNode('h')->code, 34);
  EXPECT_EQ(engine.topLevelNode('0'), nullptr);
}

}  // namespace
}  // namespace mrnx::lzw::testing
