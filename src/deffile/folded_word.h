// Keywords matched a word at a time: up to eight bytes of a token as one little-endian word
// with bit 5 of each byte cleared, which makes capitals of small letters and of nothing else,
// against the same word of a keyword in capitals. Used by the SUBENTRY kinds and the FORMAT
// field types, which are read for every subentry.
#ifndef MRNX_DEFFILE_FOLDED_WORD_H_
#define MRNX_DEFFILE_FOLDED_WORD_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mrnx::deffile {

// The `n` bytes at `text` (n at most eight), folded; on a little-endian machine one load.
template <std::size_t n>
std::uint64_t foldedWord(const char* text) {
  static_assert(n <= 8);
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Whole loads of 1, 2, 4 or 8 bytes, joined in registers: a copy of 3, 5, 6 or 7 bytes
    // goes through memory in two pieces, and reading those back as one word waits until
    // every store before them has reached the cache.
    if constexpr (n == 1 || n == 2 || n == 4 || n == 8) {
      std::memcpy(&word, text, n);
    } else if constexpr (n == 3) {
      std::uint16_t low;
      std::memcpy(&low, text, 2);
      word = low | std::uint64_t(static_cast<unsigned char>(text[2])) << 16;
    } else {
      std::uint32_t low;
      std::uint32_t high;  // overlaps `low` by 8 - n bytes, which hold the same values
      std::memcpy(&low, text, 4);
      std::memcpy(&high, text + (n - 4), 4);
      word = low | std::uint64_t(high) << 8 * (n - 4);
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      word |= std::uint64_t(static_cast<unsigned char>(text[i])) << 8 * i;
    }
  }
  return word & 0xDFDFDFDFDFDFDFDFu;
}

// The word of a keyword of at most eight capitals.
constexpr std::uint64_t capitalsWord(std::string_view capitals) {
  std::uint64_t word = 0;
  for (std::size_t i = capitals.size(); i-- > 0;) word = word << 8 | std::uint8_t(capitals[i]);
  return word;
}

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_FOLDED_WORD_H_
