// Recoding of compressed payloads for decompile: the stored stream is decoded piece by piece,
// the pieces go to a sink (the definition writer), and the compiler's own engine codes the
// same bytes again into a StreamComparison over the stored payload. So decompile learns, in
// memory bounded by the two engines whatever the payload holds, whether compiling the decoded
// content gives back the stored bytes. Used by the definition writer.
#ifndef MRNX_TOOL_PAYLOAD_RECODING_H_
#define MRNX_TOOL_PAYLOAD_RECODING_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace mrnx::tool {

// What the sink wants after a piece: more pieces and the recoding; only the rest of the
// decoded bytes, as the payload is refused whatever its coding; or nothing more.
enum class Wanted { kMore, kBytesOnly, kStop };

// Takes the next decoded bytes, never empty; the span is valid for the call only.
using PieceSink = std::function<Wanted(std::span<const std::uint8_t>)>;

struct Recoding {
  bool stopped = false;  // the sink said kStop
  // The stream gave exactly its uncompressed length, every byte handed to the sink.
  bool decoded = false;
  // Decoded, recoded to the end, and the engine wrote the stored payload byte for byte. LZW
  // bytes that do not end in a zero byte are never the same: the compiler feeds that engine
  // whole strings.
  bool same = false;
  // Decoded and recoded but not the same: the payload offset of the first byte that differs
  // (or is missing or extra).
  std::size_t differsAt = 0;
};

// `payload` is the stored payload of a compressed written code (2 to 6 or 9), at least the
// 4-byte uncompressed length long. A damaged stream ends the decoding early (decoded false);
// the caller asks the reader why.
Recoding recodePayload(std::uint16_t typeCode, std::span<const std::uint8_t> payload,
                       const PieceSink& sink);
// The same through the compiler's engines, code by code, for a payload of any length:
// recodePayload takes this way for all but short LZW payloads, and is tested against it.
Recoding recodePayloadByEngines(std::uint16_t typeCode, std::span<const std::uint8_t> payload,
                                const PieceSink& sink);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_PAYLOAD_RECODING_H_
