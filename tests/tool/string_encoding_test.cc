// The placement and spelling decompile picks for single strings: bare and quoted STRING
// lines, the fallback to fewer escapes, included lines with their 04 and 255-byte rules, the
// strings no definition file can give, and generated strings read back by the tokenizer.
#include "tool/string_encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "deffile/text_mode.h"
#include "deffile/tokenizer.h"

namespace mrnx::tool {
namespace {

// Checks the placement and the exact text together, since the same string can be spelled in
// several ways that read back alike.
TEST(StringEncodingTest, PlacementAndText) {
  const std::string long80(80, 'x');
  const std::string long81(81, 'x');
  struct Case {
    const char* name;
    std::string input;
    StringPlacement placement;
    std::string text;
  };
  // The limits meet at 88 characters: STRING and its blank take 7, leaving 81 bare, or 79 between
  // quotes. Seventy tabs as \t need 149 characters but only 79 when raw, so the line survives. In
  // an include, 254 bytes and a line feed fill a 255-byte read; 255 bytes leave no room for the
  // line feed and must end the file, as must 254 whose final 04 is doubled.
  const std::vector<Case> cases = {
      {"empty", "", StringPlacement::kLine, "STRING {}"},
      {"bare word", "Hello", StringPlacement::kLine, "STRING Hello"},
      {"quote chars inside a bare word", "it's\"", StringPlacement::kLine, "STRING it's\""},
      {"blank needs quotes", "two words", StringPlacement::kLine, "STRING \"two words\""},
      {"leading quote needs quotes", "'x", StringPlacement::kLine, "STRING \"'x\""},
      {"bare keeps quotes, backslashes and carets", "a\"b\\c^d", StringPlacement::kLine,
       "STRING a\"b\\c^d"},
      {"escapes", "a \"b\\c^d", StringPlacement::kLine, "STRING \"a \\\"b\\\\c^^d\""},
      {"controls", std::string("\x01\x08\t\n\x0b\x0c\r\x1a\x1b\x7f", 10), StringPlacement::kLine,
       "STRING \"^A\\b\\t\\n^K\\f\\r^Z\x1b^?\""},
      {"high bytes stay", "\xe9t\xe9", StringPlacement::kLine, "STRING \"\xe9t\xe9\""},
      {"bare at the line limit", std::string(81, 'x'), StringPlacement::kLine,
       std::string("STRING ") + long81},
      {"bare one too long", std::string(82, 'x'), StringPlacement::kInclude,
       std::string(82, 'x') + "\n"},
      {"quoted at the line limit", std::string(" ") + std::string(78, 'y'), StringPlacement::kLine,
       std::string("STRING \" ") + std::string(78, 'y') + "\""},
      {"readable too long, minimal fits", std::string(70, '\t'), StringPlacement::kLine,
       std::string("STRING \"") + std::string(70, '\t') + "\""},
      {"ends in 04 in an include", std::string(90, 'z') + "\x04", StringPlacement::kInclude,
       std::string(90, 'z') + "\x04\x04\n"},
      {"254 bytes fit one read", std::string(254, 'q'), StringPlacement::kInclude,
       std::string(254, 'q') + "\n"},
      {"255 bytes end the file", std::string(255, 'q'), StringPlacement::kIncludeLast,
       std::string(255, 'q')},
      {"254 ending in 04 ends the file", std::string(253, 'q') + "\x04",
       StringPlacement::kIncludeLast, std::string(253, 'q') + "\x04\x04"},
  };
  for (const Case& c : cases) {
    EncodedString e = encodeString(c.input);
    EXPECT_EQ(e.placement, c.placement) << c.name;
    EXPECT_EQ(e.text, c.text) << c.name;
  }
}

// For an impossible string, text carries the reason in place of a spelling.
TEST(StringEncodingTest, StringsNoDefinitionFileGives) {
  struct Case {
    std::string input;
    std::string reason;
  };
  // Each case fails both ways. The 121 bytes are too many for a line, and their line feed would
  // split an included one. The last case has 255 bytes, but doubling its 04 makes 256, one more
  // than a read gives.
  const std::vector<Case> cases = {
      {"{}", "the two characters {} are read as the empty string wherever they stand"},
      {std::string(256, 'a'),
       "a string of 256 bytes is longer than the 255 bytes one read of an included file gives"},
      {std::string(60, 'a') + "\n" + std::string(60, 'a'),
       "a string of 121 bytes holding a line feed, carriage return or 0x1A byte is too long for "
       "a STRING line, and an included file cannot hold that byte"},
      {std::string(254, 'a') + "\x04",
       "a string of 255 bytes ending in the 04 byte cannot be read from an included file, which "
       "removes that byte"},
  };
  for (const Case& c : cases) {
    EncodedString e = encodeString(c.input);
    // Failures print the length, since most of these inputs are long runs of one letter.
    EXPECT_EQ(e.placement, StringPlacement::kImpossible) << c.input.size();
    EXPECT_EQ(e.text, c.reason);
  }
}

}  // namespace
}  // namespace mrnx::tool

namespace mrnx::tool {
namespace {

// Every STRING line the encoder writes, put through the compiler's own text-mode reading and
// tokenizer, gives back exactly the string's bytes, within the 88-character line.
TEST(StringEncodingTest, LinesTokenizeBackToTheBytes) {
  // The fixed seed repeats the same strings on each run with one standard library.
  std::mt19937 random(20261220);
  int lines = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    std::size_t length = std::uniform_int_distribution<std::size_t>(0, 90)(random);
    // Mostly printable text with some of every other byte, so both spellings are taken.
    for (std::size_t i = 0; i < length; ++i) {
      int pick = std::uniform_int_distribution<int>(0, 9)(random);
      text += static_cast<char>(pick < 6 ? std::uniform_int_distribution<int>(0x20, 0x7E)(random)
                                         : std::uniform_int_distribution<int>(1, 255)(random));
    }
    EncodedString encoded = encodeString(text);
    // Strings placed in included files or refused have no line to tokenize; the count at the end
    // makes sure enough rounds get past this point.
    if (encoded.placement != StringPlacement::kLine) continue;
    ++lines;
    ASSERT_LE(encoded.text.size(), kMaxDefinitionLine) << encoded.text;
    std::string read = deffile::toTextMode(encoded.text + "\n");
    // Text-mode reading must find nothing to alter, which shows that no raw byte it treats
    // specially was left in the line.
    ASSERT_EQ(read, encoded.text + "\n") << "text-mode reading changed the line";
    // Drops the line feed, which the check above has shown to be there, and puts two 0 bytes after
    // the text in a writable buffer, as the tokenizer takes a plain char pointer.
    std::vector<char> buffer(read.begin(), read.end() - 1);
    buffer.resize(buffer.size() + 2, '\0');
    char* tokens[deffile::kMaxTokens];
    int count = deffile::tokenizeLine(tokens, buffer.data());
    // Exactly the command and one string: a blank left outside quotes would split the string and
    // raise the count.
    ASSERT_EQ(count, 2) << encoded.text;
    EXPECT_STREQ(tokens[0], "STRING");
    // The tokenizer passes {} on as two characters, so an empty string is expected in that form
    // here.
    EXPECT_EQ(std::string(tokens[1]), text.empty() ? "{}" : text) << encoded.text;
  }
  EXPECT_GT(lines, 10000);
}

}  // namespace
}  // namespace mrnx::tool
