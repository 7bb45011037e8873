// The codec's geometry and the result of a match search, shared by the engine, its two
// searches (the indexed MatchFinder and the reference scan) and the payload decoder.
#ifndef MRNX_LZSS_MATCH_H_
#define MRNX_LZSS_MATCH_H_

#include <bit>
#include <cstdint>
#include <cstring>

namespace mrnx::lzss {

inline constexpr int kWindowSize = 4096;   // window positions, addressed 0..4095
inline constexpr int kLookaheadSize = 16;  // longest match, and bytes waiting at most
inline constexpr int kMinMatchLength = 2;  // shorter matches are coded as literals

// A window position and the number of lookahead bytes that match from there. A length below
// kMinMatchLength means no usable match; the position is then meaningless.
struct Match {
  int position = 0;
  int length = 0;
};

// The eight bytes at `bytes` as one number, the first in the lowest place.
inline std::uint64_t littleEndian64(const std::uint8_t* bytes) {
  std::uint64_t value;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, bytes, 8);
  } else {
    value = 0;
    for (int k = 7; k >= 0; --k) value = value << 8 | bytes[k];
  }
  return value;
}

// The eight bytes at `bytes` as one number, the first in the highest place.
inline std::uint64_t bigEndian64(const std::uint8_t* bytes) {
#if defined(__GNUC__)
  if constexpr (std::endian::native == std::endian::little) {
    return __builtin_bswap64(littleEndian64(bytes));
  }
#endif
  std::uint64_t value = 0;
  for (int k = 0; k < 8; ++k) value = value << 8 | bytes[k];
  return value;
}

// Length of the common prefix of the 16 bytes at `a` and the 16 bytes whose little-endian
// words are `b0` and `b1`, at most `count`; `a` is readable for 16 bytes. A zero word counts
// 64 trailing zeros: eight equal bytes.
inline int commonLengthWith(const std::uint8_t* a, std::uint64_t b0, std::uint64_t b1, int count) {
  const int low = std::countr_zero(littleEndian64(a) ^ b0) >> 3;
  const int high = std::countr_zero(littleEndian64(a + 8) ^ b1) >> 3;
  const int length = low + (low == 8 ? high : 0);
  return length < count ? length : count;
}

// Length of the common prefix of a and b, at most `count` (up to 16) bytes; both readable for
// 16 bytes.
inline int commonLength(const std::uint8_t* a, const std::uint8_t* b, int count) {
  return commonLengthWith(a, littleEndian64(b), littleEndian64(b + 8), count);
}

// The exhaustive scan that defines the token choice: every filled position whose byte equals
// lookahead[0] is extended, indexes wrapping modulo windowFill; the longest match wins, the
// lowest position among equally long ones, and the scan ends at a match covering all `count`
// waiting bytes.
Match findMatchReference(const std::uint8_t* window, int windowFill, const std::uint8_t* lookahead,
                         int count);

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_MATCH_H_
