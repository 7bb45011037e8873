// Decoding of compressed payloads (type codes 2 to 6 and 9) for the reader. Before an engine
// runs, the uncompressed length is checked against the most bytes its stream could possibly
// decode to, so a damaged length never makes anyone allocate more than the file justifies.
#ifndef MRNX_READER_COMPRESSED_PAYLOAD_H_
#define MRNX_READER_COMPRESSED_PAYLOAD_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "reader/layout.h"
#include "reader/problem.h"

namespace mrnx::lzw {
class SmallDecoderLease;
}  // namespace mrnx::lzw

namespace mrnx::reader {

// The most bytes that `streamBytes` bytes of the code stream of `typeCode` can decode to:
// LZSS tokens take at least 9 bits and give at most 16 bytes for 17 bits; the i-th LZW code
// takes at least the seeded width and spells at most i bytes, as a code can only be one byte
// longer than the longest entry made before it.
std::uint64_t maxDecodedLength(std::uint16_t typeCode, std::uint64_t streamBytes);
// Whether `length` is at most maxDecodedLength(typeCode, streamBytes), found without the
// division when the length alone tells.
bool plausibleLength(std::uint16_t typeCode, std::uint64_t length, std::uint64_t streamBytes);

// Decodes the payload of `sub` (a compressed code, L >= 4) into `out`, which ends up holding
// exactly the uncompressed length's bytes. On failure fills `problem` (located at `sub`) and
// returns false.
[[nodiscard]] bool decodeCompressed(const Subentry& sub, std::span<const std::uint8_t> payload,
                                    std::vector<std::uint8_t>* out, Problem* problem);

// Takes the next stretch of a payload's decoded bytes; the span is valid for the call only.
using PayloadSink = std::function<void(std::span<const std::uint8_t>)>;

// decodeCompressed in bounded memory: the decoded bytes go to `sink` as they are decoded,
// and only the engine's window or dictionary is kept. Same checks and the same problem on
// failure; the bytes handed on before a failure are then to be dropped.
[[nodiscard]] bool decodeCompressedStream(const Subentry& sub,
                                          std::span<const std::uint8_t> payload,
                                          const PayloadSink& sink, Problem* problem);

// The last byte decodeCompressedStream would hand on for `sub`, in *last (nullopt when it
// hands on none), with its verdict and its problem on failure. Short LZW payloads are decoded
// whole, without a sink, by the decoder of `lease`, which a caller holds over many payloads.
[[nodiscard]] bool lastDecodedByte(const Subentry& sub, std::span<const std::uint8_t> payload,
                                   lzw::SmallDecoderLease& lease, std::optional<std::uint8_t>* last,
                                   Problem* problem);

// Whether `sub` holds a short LZW payload that decodes soundly, found by the decoder of
// `lease` alone; *last is then what lastDecodedByte gives. False says nothing more:
// lastDecodedByte then finds the verdict and the problem. `readableAfter` bytes after the
// payload may be read, as in a whole file, where the decoder then reads the codes in place.
[[nodiscard]] bool soundShortLzw(const Subentry& sub, std::span<const std::uint8_t> payload,
                                 lzw::SmallDecoderLease& lease, std::optional<std::uint8_t>* last,
                                 std::size_t readableAfter = 0);

}  // namespace mrnx::reader

#endif  // MRNX_READER_COMPRESSED_PAYLOAD_H_
