// Edit distance by the two-row dynamic programme; keywords are short, so the rows live on
// the stack for the common case.
#include "check/did_you_mean.h"

#include <algorithm>
#include <vector>

#include "deffile/ascii.h"

namespace mrnx::check {

namespace {

constexpr std::string_view kCommands[] = {
    "VERSION", "ENTRY", "ENDENT",  "SUBENTRY", "ENDSUB", "STRING", "DB", "DW",
    "DD",      "DDU",   "STRFILE", "FORMAT",   "DEFINE", "DATA",   "IF", "IFNOT"};
// kindName() indexes this table with the numeric code of a SubentryType, so a name moved or
// inserted here changes what the codes after it are called.
constexpr std::string_view kKinds[] = {"STRING",         "RAWDATA",     "STRCMP",  "STRCMPK",
                                       "STRCMPT",        "STRCMPA",     "STRCMPX", "FORMATTED",
                                       "FORMATTEDCOMPX", "RAWDATACOMPX"};
constexpr std::string_view kFields[] = {"CHAR", "INT", "LONG", "IGNORE"};

}  // namespace

const std::span<const std::string_view> kCommandKeywords(kCommands);
const std::span<const std::string_view> kKindKeywords(kKinds);
const std::span<const std::string_view> kFieldKeywords(kFields);

std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  // Row zero: the empty prefix of `a` becomes the first j letters of `b` by j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = deffile::asciiLower(a[i - 1]) == deffile::asciiLower(b[j - 1]);
      // In order: drop a letter of `a`, add one of `b`, or keep or replace the last letter of
      // both.
      current[j] =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
    }
    // The finished row becomes `previous`, so the result is read from there; with an empty `a` the
    // loop never runs and the answer is b.size().
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::string_view nearestKeyword(std::string_view word,
                                std::span<const std::string_view> candidates) {
  std::string_view best;
  std::size_t bestDistance = 3;
  for (std::string_view candidate : candidates) {
    const std::size_t d = editDistance(word, candidate);
    // Strictly smaller, so the first of equals stays. For LNG among the field types, INT is taken
    // at distance 2, then LONG replaces it at 1.
    if (d < bestDistance && d < word.size()) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace mrnx::check
