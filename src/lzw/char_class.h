// The constant tables of the LZW dictionary: the class bits of every byte value that decide
// which single bytes each seeding mode starts with, and the powers of two behind the code
// width rule and the bit masks. Used by the engine and by the tests' reference dictionary.
#ifndef MRNX_LZW_CHAR_CLASS_H_
#define MRNX_LZW_CHAR_CLASS_H_

#include <array>
#include <cstdint>

namespace mrnx::lzw {

// Class bits. Every byte has kClassAny; the others mark the sets of seeding modes 1, 3 and 2.
inline constexpr std::uint8_t kClassAny = 0x01;
inline constexpr std::uint8_t kClassMode1 = 0x02;  // ! # 0-9 A-Z _
inline constexpr std::uint8_t kClassMode3 = 0x04;  // A-Z a-z
inline constexpr std::uint8_t kClassMode2 = 0x08;  // 0x01 and 0x20-0x7E

extern const std::array<std::uint8_t, 256> charClass;
extern const std::array<std::uint16_t, 16> powersOfTwo;

// The class bit a seeding mode selects; any mode other than 1, 2 or 3 seeds like mode 0.
std::uint8_t classBitForMode(std::uint16_t mode);

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_CHAR_CLASS_H_
