// decodePayload: restores a whole compressed payload held in memory (the 4-byte little-endian
// count, then the token stream) for the companion tools and the tests. It never reads outside
// `payload`, always ends, and allocates at most what the payload can produce (about eight
// bytes per stream byte), whatever count the header claims.
#ifndef MRNX_LZSS_PAYLOAD_DECODER_H_
#define MRNX_LZSS_PAYLOAD_DECODER_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lzss/bulk_token_decoder.h"

namespace mrnx::lzss {

// Decodes `payload` into `out` (replacing its content). False with a one-line message in
// *error when the payload is damaged: shorter than its header, a match token before any byte
// was produced, the stream ending before the count is reached, or a last token that runs past
// the count. On failure `out` holds the bytes restored before the fault.
[[nodiscard]] bool decodePayload(std::span<const std::uint8_t> payload,
                                 std::vector<std::uint8_t>* out, std::string* error);

// The same with the middle of the stream decoded by the given bulk path, so that the tests
// prove each path against the plain token-by-token decode.
[[nodiscard]] bool decodePayload(std::span<const std::uint8_t> payload,
                                 std::vector<std::uint8_t>* out, std::string* error, BulkPath path);

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_PAYLOAD_DECODER_H_
