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

// Length of the common prefix of a and b, at most `count` (up to 16) bytes; both readable for
// 16 bytes.
inline int commonLength(const std::uint8_t* a, const std::uint8_t* b, int count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    std::uint64_t diff = x ^ y;
    int length;
    if (diff != 0) {
      length = std::countr_zero(diff) / 8;
    } else {
      std::memcpy(&x, a + 8, 8);
      std::memcpy(&y, b + 8, 8);
      diff = x ^ y;
      length = diff != 0 ? 8 + std::countr_zero(diff) / 8 : 16;
    }
    return length < count ? length : count;
  } else {
    int length = 0;
    while (length < count && a[length] == b[length]) ++length;
    return length;
  }
}

// The eight bytes at `bytes` as one number, the first in the highest place.
inline std::uint64_t bigEndian64(const std::uint8_t* bytes) {
  std::uint64_t value;
  std::memcpy(&value, bytes, 8);
  if constexpr (std::endian::native == std::endian::little) {
#if defined(__GNUC__)
    value = __builtin_bswap64(value);
#else
    std::uint64_t swapped = 0;
    for (int k = 0; k < 8; ++k) swapped = swapped << 8 | bytes[k];
    value = swapped;
#endif
  } else if constexpr (std::endian::native != std::endian::big) {
    value = 0;
    for (int k = 0; k < 8; ++k) value = value << 8 | bytes[k];
  }
  return value;
}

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

// The exhaustive scan that defines the token choice: every filled position whose byte equals
// lookahead[0] is extended, indexes wrapping modulo windowFill; the longest match wins, the
// lowest position among equally long ones, and the scan ends at a match covering all `count`
// waiting bytes.
Match findMatchReference(const std::uint8_t* window, int windowFill, const std::uint8_t* lookahead,
                         int count);

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_MATCH_H_
