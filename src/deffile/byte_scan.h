// Word-at-a-time byte search for the short runs of definition lines and their tokens: eight
// bytes per step with plain integer arithmetic, where the byte order allows it, instead of a
// library call per line or per token. Used by the line preparer and the kept lines.
#ifndef MRNX_DEFFILE_BYTE_SCAN_H_
#define MRNX_DEFFILE_BYTE_SCAN_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mrnx::deffile {

inline constexpr bool kWordScan = std::endian::native == std::endian::little;

// A word with the high bit of each byte of `word` that equals `byte` set, and possibly of
// bytes above such a byte: the lowest flag set is always the first such byte in memory.
constexpr std::uint64_t flagByte(std::uint64_t word, unsigned char byte) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  const std::uint64_t x = word ^ (kOnes * byte);
  return (x - kOnes) & ~x & kHighBits;
}

// A word with the high bit set of each byte of `word` below `limit` (at most 0x80), and
// possibly of bytes above such a byte: the lowest flag set is always the first such byte.
constexpr std::uint64_t flagBelow(std::uint64_t word, unsigned char limit) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  return (word - kOnes * limit) & ~word & kHighBits;
}

// Copies from `source` to `dest` up to the first `byte` or `size` bytes, whichever comes
// first, and returns the offset of that byte, or `size` when there is none. The byte found
// may be copied too; nothing at or past dest + size is written.
inline std::size_t copyUntil(char* dest, const char* source, std::size_t size, unsigned char byte) {
  std::size_t i = 0;
  if constexpr (kWordScan) {
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, source + i, 8);
      std::memcpy(dest + i, &word, 8);
      if (const std::uint64_t flags = flagByte(word, byte); flags != 0) {
        return i + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
      }
    }
  }
  for (; i < size; ++i) {
    dest[i] = source[i];
    if (static_cast<unsigned char>(source[i]) == byte) return i;
  }
  return size;
}

// The offset of the first zero byte in [text, end), or end - text when there is none.
inline std::size_t lengthBefore(const char* text, const char* end) {
  std::size_t i = 0;
  const std::size_t size = static_cast<std::size_t>(end - text);
  if constexpr (kWordScan) {
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text + i, 8);
      if (const std::uint64_t flags = flagByte(word, 0); flags != 0) {
        return i + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
      }
    }
  }
  while (i < size && text[i] != '\0') ++i;
  return i;
}

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_BYTE_SCAN_H_
