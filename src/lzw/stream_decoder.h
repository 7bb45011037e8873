// Decoding of an LZW payload in bounded memory: the decoded bytes go to a sink in chunks as
// the codes are read, so verify and extract never hold a whole decoded payload. Used by the
// reader; gives the same bytes and the same verdicts as decodePayload.
#ifndef MRNX_LZW_STREAM_DECODER_H_
#define MRNX_LZW_STREAM_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace mrnx::lzw {

// Takes the next stretch of decoded bytes, never empty; the span is valid for the call only.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

// Decodes a payload made in seeding mode `mode` (count, then codes), handing its bytes to
// `sink` in order. Memory stays within the dictionary and one chunk whatever the count says.
// False with the message decodePayload gives for a damaged payload; the bytes decoded before
// the fault have then been handed on.
[[nodiscard]] bool decodePayloadStream(std::span<const std::uint8_t> payload, std::uint16_t mode,
                                       const ByteSink& sink, std::string* error);
// The same, with payloads of at most `wholeUpTo` decoded bytes decoded whole and handed on in
// one piece (the plain call takes one chunk), and longer ones decoded code by code.
[[nodiscard]] bool decodePayloadStream(std::span<const std::uint8_t> payload, std::uint16_t mode,
                                       const ByteSink& sink, std::string* error,
                                       std::size_t wholeUpTo);

class SmallDecoderLease;

// A payload of at most kSmallInput counted bytes (at least its 4-byte count long) decoded
// whole by the decoder of `lease`: *bytes gets what decodePayloadStream hands on for it,
// valid while the lease lasts and the decoder is not used again, and the result and *error
// are its verdict. For callers that want the bytes in one piece without a sink.
[[nodiscard]] bool decodeShortPayload(std::span<const std::uint8_t> payload, std::uint16_t mode,
                                      SmallDecoderLease& lease,
                                      std::span<const std::uint8_t>* bytes, std::string* error);

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_STREAM_DECODER_H_
