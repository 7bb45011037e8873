// Decoding of an LZSS payload in bounded memory: the decoded bytes go to a sink in chunks as
// the tokens are read, with only the 4096-byte window kept, so verify and extract never hold
// a whole decoded payload. Used by the reader; gives the same bytes and the same verdicts as
// decodePayload.
#ifndef MRNX_LZSS_STREAM_DECODER_H_
#define MRNX_LZSS_STREAM_DECODER_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace mrnx::lzss {

// Takes the next stretch of decoded bytes, never empty; the span is valid for the call only.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

// Decodes `payload` (count, then tokens), handing its bytes to `sink` in order. False with
// the message decodePayload gives for a damaged payload; the bytes restored before the fault
// have then been handed on.
[[nodiscard]] bool decodePayloadStream(std::span<const std::uint8_t> payload, const ByteSink& sink,
                                       std::string* error);

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_STREAM_DECODER_H_
