// Word-at-a-time helpers of the small payload decoder: a little-endian load and store of
// eight bytes, a copy of a few dozen bytes by words, and the number of codes a stretch of bits
// holds. Used by small_payload_decoder.cc and small_payload_run.h.
#ifndef MRNX_LZW_CODE_WORDS_H_
#define MRNX_LZW_CODE_WORDS_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mrnx::lzw {

// The eight bytes at p, the first in the lowest place.
inline std::uint64_t loadWord(const std::uint8_t* p) {
  std::uint64_t word;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    word = 0;
    for (int k = 7; k >= 0; --k) word = word << 8 | p[k];
  }
  return word;
}

// Stores `word` as the eight bytes at p, its lowest byte first.
inline void storeWord(std::uint8_t* p, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &word, sizeof word);
  } else {
    for (int k = 0; k < 8; ++k) p[k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
}

// Copies n bytes a word at a time, the last word ending with the last byte: a copy of a few
// dozen bytes costs a few moves instead of a string instruction's start.
inline void copyShort(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    return;
  }
  for (std::size_t i = 0; i + 8 < n; i += 8) std::memcpy(to + i, from + i, 8);
  std::memcpy(to + n - 8, from + n - 8, 8);
}

// How many codes of `width` bits `bits` bits hold: a multiplication by the reciprocal,
// exact for any `bits` below 2^28, as every small payload's codes are.
inline std::uint64_t codesIn(std::uint64_t bits, std::uint32_t width) {
  static constexpr auto kReciprocals = [] {
    std::array<std::uint64_t, 17> r{};
    for (std::uint64_t w = 1; w <= 16; ++w) r[w] = ((std::uint64_t{1} << 32) + w - 1) / w;
    return r;
  }();
  return bits * kReciprocals[width] >> 32;
}

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_CODE_WORDS_H_
