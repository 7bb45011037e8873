// The recoding of a short LZW payload (at most the small decoders' limit of decoded bytes)
// without engines: the small decoder gives its bytes whole, the small encoder codes them
// again, and the two code streams are compared in memory. It gives what the engines' recoding
// gives, sink calls included. Used by recodePayload.
#ifndef MRNX_TOOL_SMALL_LZW_RECODING_H_
#define MRNX_TOOL_SMALL_LZW_RECODING_H_

#include <cstdint>
#include <span>

#include "tool/payload_recoding.h"

namespace mrnx::tool {

// Recodes `payload` (the 4-byte count, then codes of seeding `mode`) into *result and returns
// true when its count is within the small limit; returns false, having done nothing, when it
// is not.
[[nodiscard]] bool recodeSmallLzw(std::uint16_t mode, std::span<const std::uint8_t> payload,
                                  const PieceSink& sink, Recoding* result);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_SMALL_LZW_RECODING_H_
