// Suggestions for misspelt keywords: the candidate nearest to a word by edit distance,
// ignoring the case of ASCII letters. Used for unknown commands, subentry kinds, field types
// and warning names.
#ifndef MRNX_CHECK_DID_YOU_MEAN_H_
#define MRNX_CHECK_DID_YOU_MEAN_H_

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace mrnx::check {

// Insertions, deletions and substitutions that turn `a` into `b`, letters of either case
// counting as the same.
std::size_t editDistance(std::string_view a, std::string_view b);

// The first candidate at the smallest distance from `word`, if that distance is at most 2 and
// shorter than the word itself (so a stray letter suggests nothing); else empty.
std::string_view nearestKeyword(std::string_view word,
                                std::initializer_list<std::string_view> candidates);

// The SUBENTRY kinds, the commands and the FORMAT field types, in their capital spelling.
extern const std::initializer_list<std::string_view> kCommandKeywords;
extern const std::initializer_list<std::string_view> kKindKeywords;
extern const std::initializer_list<std::string_view> kFieldKeywords;

}  // namespace mrnx::check

#endif  // MRNX_CHECK_DID_YOU_MEAN_H_
