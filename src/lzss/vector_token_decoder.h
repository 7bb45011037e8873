// The bulk step loop on processors with 512-bit vector byte permutes and bit shuffles. The
// serial chain from one token run to the next is a load, a shift and a trailing-zero count:
// the stream is first split, a chunk at a time, into nine bit rows (row r holds the bit at
// offset r of every 9-bit slot), so the flags of any run of slots are contiguous in one row.
#ifndef MRNX_LZSS_VECTOR_TOKEN_DECODER_H_
#define MRNX_LZSS_VECTOR_TOKEN_DECODER_H_

#include <cstddef>
#include <cstdint>

#include "lzss/bulk_token_decoder.h"

namespace mrnx::lzss {

// True when the processor runs decodeVectorSteps.
bool vectorStepsAvailable();

// As decodeBulk, while a whole chunk of stream lies ahead of the cursor; the remaining few
// kilobytes are left to the scalar steps. Only call when vectorStepsAvailable().
void decodeVectorSteps(const std::uint8_t* stream, std::size_t streamSize, std::uint8_t* out,
                       std::size_t outSize, DecodeCursor& cursor);

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_VECTOR_TOKEN_DECODER_H_
