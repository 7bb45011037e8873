// The bit writer and reader of the LZSS token stream: fields go least significant bit first,
// each byte filled from bit 0 upward, a field continuing in the next byte. The state is the
// engine's partly filled byte and its count of bits; bytes pass through the engine's sink and
// source. Used by CompressionEngineX.
#ifndef MRNX_LZSS_BIT_PACKER_H_
#define MRNX_LZSS_BIT_PACKER_H_

#include <cstdint>

namespace mrnx::lzss {

// Appends `n` (1..17) bits, `value` holding exactly those bits, behind the `count` (0..7)
// bits waiting in `buffer`; every whole byte goes to put(byte) at once.
template <class Put>
inline void packBits(std::uint8_t& buffer, std::int16_t& count, int n, std::uint32_t value,
                     Put&& put) {
  // The waiting bits and the field fit in 24 bits.
  std::uint32_t bits = buffer | value << count;
  int total = count + n;
  while (total >= 8) {
    put(static_cast<std::uint8_t>(bits));
    bits >>= 8;
    total -= 8;
  }
  buffer = static_cast<std::uint8_t>(bits);
  count = static_cast<std::int16_t>(total);
}

// Takes the next `n` (1..16) bits: first the `count` bits left in `buffer`, then whole bytes
// from get(byte), which returns false when the source has none left; such a byte reads as 0
// and *starved is set.
template <class Get>
inline std::uint16_t unpackBits(std::uint8_t& buffer, std::int16_t& count, int n, Get&& get,
                                bool* starved) {
  unsigned result = 0;
  int got = 0;
  while (got < n) {
    if (count == 0) {
      if (!get(buffer)) {
        *starved = true;
        buffer = 0;
      }
      count = 8;
    }
    const int take = n - got < count ? n - got : count;
    result |= (static_cast<unsigned>(buffer) & ((1u << take) - 1)) << got;
    buffer = static_cast<std::uint8_t>(buffer >> take);
    count = static_cast<std::int16_t>(count - take);
    got += take;
  }
  return static_cast<std::uint16_t>(result);
}

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_BIT_PACKER_H_
