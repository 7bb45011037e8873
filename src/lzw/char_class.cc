// Builds the byte class table once, at compile time, from the byte ranges of each set.
#include "lzw/char_class.h"

namespace mrnx::lzw {
namespace {

constexpr std::array<std::uint8_t, 256> makeCharClass() {
  std::array<std::uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    std::uint8_t bits = kClassAny;
    const bool printable = b >= 0x20 && b <= 0x7E;
    const bool capital = b >= 'A' && b <= 'Z';
    const bool small = b >= 'a' && b <= 'z';
    const bool digit = b >= '0' && b <= '9';
    // The sets overlap, so bits add up: 'A' ends as 0x0F, '5' as 0x0B and 'a' as 0x0D.
    if (b == 0x01 || printable) bits |= kClassMode2;
    if (capital || digit || b == '!' || b == '#' || b == '_') bits |= kClassMode1;
    if (capital || small) bits |= kClassMode3;
    table[b] = bits;
  }
  // Byte 0 fails every range test above and would keep only kClassAny; set after the loop, it
  // belongs to the set of each mode.
  table[0] = kClassAny | kClassMode1 | kClassMode2 | kClassMode3;
  return table;
}

constexpr std::array<std::uint16_t, 16> makePowersOfTwo() {
  std::array<std::uint16_t, 16> table{};
  // The last entry is 1 << 15 = 32768, the highest power of two that 16 bits hold.
  for (int i = 0; i < 16; ++i) table[i] = static_cast<std::uint16_t>(1u << i);
  return table;
}

}  // namespace

const std::array<std::uint8_t, 256> charClass = makeCharClass();
const std::array<std::uint16_t, 16> powersOfTwo = makePowersOfTwo();

// ANDed with a charClass entry, the result tells whether the byte is in the set: for 'a' (0x0D),
// mode 3 gives 0x04, mode 1 gives 0.
std::uint8_t classBitForMode(std::uint16_t mode) {
  switch (mode) {
    case 1: return kClassMode1;
    case 2: return kClassMode2;
    case 3: return kClassMode3;
    default: return kClassAny;
  }
}

}  // namespace mrnx::lzw
