// The LZW codes of a short input, made without an engine: the codes StringCompressor writes
// for the same bytes in the same seeding, with a dictionary that holds only what the input
// teaches (the seeded entries are looked up in the mode's seeded dictionary) and is set up in
// proportion to the input, instead of an engine's reset and its stream. Used by the
// compiler's payload batches, whose LZW subentries are mostly a few strings long; the engine
// codes every longer input.
#ifndef MRNX_LZW_SMALL_STRING_ENCODER_H_
#define MRNX_LZW_SMALL_STRING_ENCODER_H_

#include <cstddef>
#include <cstdint>

namespace mrnx::lzw {

// The longest input coded here.
inline constexpr std::size_t kSmallStringsLimit = 1024;

// The room the codes of `n` bytes need: a code of at most 16 bits a byte, and eight bytes of
// slack for whole-word writes.
constexpr std::size_t longestSmallCodes(std::size_t n) { return 2 * n + 8; }

// Writes the codes of the `n` (at most kSmallStringsLimit) bytes at `bytes`, in seeding
// `mode`, to `out`, which has room for longestSmallCodes(n) bytes, and returns their end:
// the codes StringCompressor writes behind its 4-byte count when fed the same bytes and
// finished. Returns null when a byte lies outside the mode's set, which sets an engine's
// status.
std::uint8_t* encodeSmallStrings(std::uint16_t mode, const std::uint8_t* bytes, std::size_t n,
                                 std::uint8_t* out);

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_SMALL_STRING_ENCODER_H_
