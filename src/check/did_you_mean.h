// Suggestions for misspelt keywords: the candidate nearest to a word by edit distance,
// ignoring the case of ASCII letters. Used for unknown commands, subentry kinds, field types
// and warning names.
#ifndef MRNX_CHECK_DID_YOU_MEAN_H_
#define MRNX_CHECK_DID_YOU_MEAN_H_

#include <cstddef>
#include <span>
#include <string_view>

namespace mrnx::check {

// Insertions, deletions and substitutions that turn `a` into `b`, letters of either case
// counting as the same.
std::size_t editDistance(std::string_view a, std::string_view b);

// The first candidate at the smallest distance from `word`, if that distance is at most 2 and
// shorter than the word itself (so a stray letter suggests nothing); else empty.
std::string_view nearestKeyword(std::string_view word,
                                std::span<const std::string_view> candidates);

// The commands (with IF and IFNOT), the SUBENTRY kinds in the order of their codes, and the
// FORMAT field types, in their capital spelling.
extern const std::span<const std::string_view> kCommandKeywords;
extern const std::span<const std::string_view> kKindKeywords;
extern const std::span<const std::string_view> kFieldKeywords;

}  // namespace mrnx::check

#endif  // MRNX_CHECK_DID_YOU_MEAN_H_
