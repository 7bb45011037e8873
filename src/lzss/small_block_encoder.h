// The LZSS stream of a small block, coded straight from the block's bytes: the tokens the
// engine codes for it (its window then holds the block's first bytes in order, and every token
// is found by the small-window search), without the engine's window copy, read-ahead and
// virtual byte sink. Used by the compiler's payload batches, whose subentries are mostly this
// small; CompressionEngineX codes every larger block.
#ifndef MRNX_LZSS_SMALL_BLOCK_ENCODER_H_
#define MRNX_LZSS_SMALL_BLOCK_ENCODER_H_

#include <cstddef>
#include <cstdint>

#include "lzss/small_window_search.h"

namespace mrnx::lzss {

// The largest block coded here: the engine moves to its index once its window holds this many.
inline constexpr std::size_t kSmallBlockLimit = SmallWindowSearch::kIndexFromFill;

// The room the stream of `n` bytes needs: nine bits a byte at most, the last byte partly
// filled, and eight bytes of slack for the small-block encoder's whole-word writes.
constexpr std::size_t longestStream(std::size_t n) { return n + n / 8 + 2 + 8; }

// Writes the stream of the `n` (at most kSmallBlockLimit) bytes at `bytes` to `out`, which has
// room for longestStream(n) bytes, and returns its end. The stream is the engine's byte for
// byte; the caller writes the 4-byte length before it, as the engine's sinks do.
std::uint8_t* encodeSmallBlock(const std::uint8_t* bytes, std::size_t n, std::uint8_t* out);

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_SMALL_BLOCK_ENCODER_H_
