// The entry count guess against a plain count, line by line, on texts made of ENTRY lines and
// their near misses at every offset, so that each falls on each byte of a bulk step and in the
// tail after the last one.
#include "driver/entry_guess.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace mrnx::driver {
namespace {

// The lines of `text` that are ENTRY and a line end, or ENTRY at the end.
std::uint64_t countLines(std::string_view text) {
  std::uint64_t count = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line == "ENTRY" || (line.starts_with("ENTRY\r"))) ++count;
    start = end + 1;
  }
  return count;
}

TEST(EntryGuess, CountsTheEntryLinesAPlainCountFinds) {
  const char* const pieces[] = {
      "ENTRY\n",           "ENTRY\r\n", "ENTRY",  "ENTRYX\n", " ENTRY\n", "entry\n",
      "SUBENTRY STRING\n", "ENDENT\n",  "\n",     "E",        "ET\n",     "ENTR\n",
      "xENTRY\n",          "ENTRY\r",   "\nENTRY"};
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::string text(static_cast<std::size_t>(round % 37), 'a');
    const int count = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    EXPECT_EQ(guessEntryCount(text), countLines(text)) << text;
    for (const EntryScan scan : {EntryScan::kPlain, EntryScan::kAvx2}) {
      if (entryScanRunsHere(scan)) {
        EXPECT_EQ(guessEntryCount(text, scan), countLines(text)) << text;
      }
    }
  }
  EXPECT_EQ(guessEntryCount(""), 0u);
  EXPECT_EQ(guessEntryCount("ENTRY"), 1u);
  EXPECT_EQ(guessEntryCount("ENTRY\n"), 1u);
  EXPECT_EQ(guessEntryCount("ENTR"), 0u);
}

}  // namespace
}  // namespace mrnx::driver
