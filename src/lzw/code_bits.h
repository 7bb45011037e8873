// The bit packing of LZW codes, shared by the encoders and the whole-stream decoders: each
// code in the width in force, least significant bit first, the bytes filled from bit 0 up.
// Used by the engine's encoder loop and whole-stream decoder and by the small-input encoder
// and decoder.
#ifndef MRNX_LZW_CODE_BITS_H_
#define MRNX_LZW_CODE_BITS_H_

#include <cstddef>
#include <cstdint>
#include <span>

namespace mrnx::lzw {

// Codes going out: they gather in a 64-bit word, which gives its low 32 bits to `out`
// whenever it holds as many, so `out` needs room for four bytes past the last code.
struct CodeWriter {
  std::uint8_t* out;
  std::uint64_t bits;   // waiting bits, the first in the lowest place
  std::uint32_t held;   // how many; below 32 between codes
  std::uint32_t width;  // of the next code
  void put(std::uint32_t code) {
    bits |= std::uint64_t{code} << held;
    held += width;
    if (held >= 32) {
      for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(bits >> (8 * k));
      out += 4;
      bits >>= 32;
      held -= 32;
    }
  }
  // Writes the whole bytes that wait, leaving fewer than 8 bits.
  void putWholeBytes() {
    for (; held >= 8; held -= 8, bits >>= 8) *out++ = static_cast<std::uint8_t>(bits);
  }
  // Writes every bit that waits, the last byte filled with zero bits; returns the end.
  std::uint8_t* finish() {
    putWholeBytes();
    if (held > 0) *out++ = static_cast<std::uint8_t>(bits);
    held = 0;
    bits = 0;
    return out;
  }
};

// Codes coming in from a stream in memory.
struct CodeReader {
  std::span<const std::uint8_t> codes;
  std::size_t readPos = 0;  // bytes of codes read
  std::uint64_t bits = 0;   // bits read and not yet taken, the first in the lowest place
  std::uint32_t held = 0;
  // Takes the next code of `width` bits into *code; false, having read every byte left,
  // when the stream ends before it.
  bool take(std::uint32_t width, std::uint32_t* code) {
    while (held < width) {
      if (readPos >= codes.size()) return false;
      bits |= std::uint64_t{codes[readPos++]} << held;
      held += 8;
    }
    *code = static_cast<std::uint32_t>(bits & ((std::uint64_t{1} << width) - 1));
    bits >>= width;
    held -= width;
    return true;
  }
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_CODE_BITS_H_
