// SmallStringEncoder: the LZW codes of a short input, made without an engine: the codes
// StringCompressor writes for the same bytes in the same seeding, with a dictionary that holds
// only what the input teaches (the seeded entries are looked up in the mode's seeded
// dictionary). Its tables are kept from input to input and are never cleared between them,
// so a string costs no set-up beyond its own bytes. Used by the compiler's payload batches
// (one encoder per thread, in CompressorSet), whose LZW subentries are mostly a few strings
// long; the engine codes every longer input.
#ifndef MRNX_LZW_SMALL_STRING_ENCODER_H_
#define MRNX_LZW_SMALL_STRING_ENCODER_H_

#include <cstddef>
#include <cstdint>

#include "lzw/code_bits.h"
#include "lzw/small_dictionary.h"

namespace mrnx::lzw {

// The longest input coded here.
inline constexpr std::size_t kSmallStringsLimit = kSmallInput;

// The room the codes of `n` bytes need: a code of at most 16 bits a byte, and slack for
// whole-word writes.
constexpr std::size_t longestSmallCodes(std::size_t n) { return 2 * n + 8; }

class SmallStringEncoder {
 public:
  SmallStringEncoder();
  SmallStringEncoder(const SmallStringEncoder&) = delete;
  SmallStringEncoder& operator=(const SmallStringEncoder&) = delete;

  // Writes the codes of the `n` (at most kSmallStringsLimit) bytes at `bytes`, in seeding
  // `mode`, to `out`, which has room for longestSmallCodes(n) bytes, and returns their end:
  // the codes StringCompressor writes behind its 4-byte count when fed the same bytes and
  // finished. Returns null when a byte lies outside the mode's set, which sets an engine's
  // status.
  std::uint8_t* encode(std::uint16_t mode, const std::uint8_t* bytes, std::size_t n,
                       std::uint8_t* out);

 private:
  // Where encodeIn stands at a byte: the byte `p`, the code stream, the next code to give,
  // the match and the learning cursor; ok is false once a byte lies outside the set.
  struct Chain {
    const std::uint8_t* p;
    CodeWriter codes;
    std::uint32_t next;
    std::uint16_t cur;
    std::uint16_t cursor;
    bool ok;
  };

  // encode in one seeding, whose tables then lie at fixed places.
  template <int kMode>
  std::uint8_t* encodeIn(const std::uint8_t* bytes, std::size_t n, std::uint8_t* out);
  // Runs encodeIn's steps from `at`, whose match began at p[-1], in every case, and returns
  // where it stopped: at the end, or after a step that leaves the match and the cursor one
  // byte long each, where encodeIn takes over.
  template <int kMode>
  Chain runSteps(Chain at, const std::uint8_t* end);

  SmallDictionary dictionary_;
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_SMALL_STRING_ENCODER_H_
