// The middle of a payload decode: once the window is full and both the stream and the output
// keep a margin, tokens are decoded in steps that take a whole run of literals and the match
// ending it at once, with no branch per literal and no bounds test per byte. The payload
// decoder handles the start, the end and every error; the bulk steps never fail.
#ifndef MRNX_LZSS_BULK_TOKEN_DECODER_H_
#define MRNX_LZSS_BULK_TOKEN_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <span>

namespace mrnx::lzss {

// Where a decode stands: the bit offset of the next token in the stream (least significant
// bit of the first stream byte is offset 0) and the number of bytes restored so far.
struct DecodeCursor {
  std::size_t bit = 0;
  std::size_t produced = 0;
};

// The instruction sets the bulk step can use. kPortable is plain C++; kBitExtract uses the
// processor's parallel bit extract (BMI2); kVector 512-bit byte permutes and bit shuffles
// (AVX-512 VBMI and BITALG) for most of the stream and bit extract for its last kilobytes.
// kBest takes the fastest the processor has; kNone takes no bulk step, leaving every token to
// the caller.
enum class BulkPath { kBest, kNone, kPortable, kBitExtract, kVector };

// True when `path` can run on this processor (kBest, kNone and kPortable always can).
bool bulkPathAvailable(BulkPath path);

// Decodes tokens from `cursor` into `out` (of `outSize` bytes, which also bounds the count)
// while at least kWindowSize bytes are produced, kBulkStreamMargin stream bytes remain from the
// cursor and kBulkOutputMargin output bytes are free. Leaves the cursor on the first token it
// did not decode; bytes of `out` past the cursor may have been overwritten. A path that is
// not available falls back to kPortable.
void decodeBulk(std::span<const std::uint8_t> stream, std::uint8_t* out, std::size_t outSize,
                DecodeCursor& cursor, BulkPath path = BulkPath::kBest);

inline constexpr std::size_t kBulkStreamMargin = 48;
inline constexpr std::size_t kBulkOutputMargin = 64;

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_BULK_TOKEN_DECODER_H_
