// Pieces shared by the bulk step loops (the scalar one and the vector one): unaligned loads
// and the match copy, which assumes a full window and room for 16 bytes at the output.
#ifndef MRNX_LZSS_BULK_TOKEN_STEPS_H_
#define MRNX_LZSS_BULK_TOKEN_STEPS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lzss/match.h"

namespace mrnx::lzss::bulk {

inline std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// The 64 stream bits from bit offset `bit` on; the top `bit % 8` of them read as zero.
inline std::uint64_t bitsFrom(const std::uint8_t* stream, std::size_t bit) {
  return load64(stream + (bit >> 3)) >> (bit & 7);
}

// A match whose bytes reach past the newest window byte: those continue with the oldest one.
// `from` is the index of the first byte, `offset` its distance from the oldest window byte.
inline void copyWrapping(std::uint8_t* out, std::size_t produced, std::size_t from,
                         std::size_t offset, std::size_t length) {
  std::uint8_t token[kLookaheadSize];
  for (std::size_t k = 0; k < length; ++k) {
    token[k] = out[offset + k < kWindowSize ? from + k : from + k - kWindowSize];
  }
  std::memcpy(out + produced, token, length);
}

// Restores the match token whose bits (flag first) are the low 17 of `token` at out +
// produced, with at least kWindowSize bytes produced; returns its length. Writes 16 bytes.
[[gnu::always_inline]] inline std::size_t copyMatch(std::uint64_t token, std::uint8_t* out,
                                                    std::size_t produced) {
  const std::size_t length = ((token >> 13) & 0xF) + 1;
  // The window holds the last kWindowSize bytes; `offset` counts from the oldest of them.
  const std::size_t offset = ((token >> 1) - produced) & (kWindowSize - 1);
  const std::size_t from = produced - kWindowSize + offset;
  if (length <= 2 && offset + 2 <= kWindowSize) {
    // Two bytes only: a wide load across output just stored would wait for those stores.
    std::uint16_t pair;
    std::memcpy(&pair, out + from, 2);
    std::memcpy(out + produced, &pair, 2);
  } else if (offset + length <= kWindowSize) {
    std::uint8_t copy[kLookaheadSize];  // fixed sizes: two moves, and no overlap
    std::memcpy(copy, out + from, kLookaheadSize);
    std::memcpy(out + produced, copy, kLookaheadSize);
  } else {
    copyWrapping(out, produced, from, offset, length);
  }
  return length;
}

}  // namespace mrnx::lzss::bulk

#endif  // MRNX_LZSS_BULK_TOKEN_STEPS_H_
