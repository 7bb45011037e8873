// The small decoder's verdict alone, as the whole-file check asks it of each short payload.
// Most payloads are plain codes from their first to their count, at the seeding's first
// width and the next: those are settled here by the runs of those two widths, compiled into
// one function with the start of the decode, so that where the decode stands stays in
// registers and no call spills it. Any other payload is decoded by decode(), whose verdict
// is the same as far as the runs go.
#include <cstddef>
#include <cstdint>
#include <span>

#include "lzw/code_words.h"
#include "lzw/small_payload_decoder.h"
#include "lzw/small_payload_run.h"

namespace mrnx::lzw {

template <std::uint32_t kWidth, std::uint16_t seedingMode>
bool SmallPayloadDecoder::soundAt(std::span<const std::uint8_t> codes, std::uint32_t count,
                                  std::size_t readableAfter) {
  auto byDecode = [&] {
    const DecodeRun run = decode(codes, seedingMode, count);
    return !run.streamEnded && run.fault == DecodeFault::kNone && run.readPos >= codes.size() &&
           run.spareBits == 0;
  };
  State s;
  start(s, codes, seedingMode, count, readableAfter);
  if (s.end < count) {
    // The runs need the first code placed, and codes as wide as they are built for.
    if (s.cursor == kNoNode || s.width != kWidth) return byDecode();
    if (runPlainInline<kWidth>(s)) (void)runPlainInline<kWidth + 1>(s);
    // Codes that widen twice, or a code that no run takes, leave the count unreached: the
    // general decode takes the payload from its start.
    if (s.end != count) return byDecode();
  }
  // The count is reached as decode() reaches it, so its verdict rests on the bits alone:
  // every code byte read and none of the last one's bits to spare.
  const std::uint64_t readPos = (s.bitPos + 7) >> 3;
  end_ = s.end;
  longestMatches_ = true;
  if (readPos < codes.size()) return false;
  const auto spare = static_cast<std::uint32_t>(readPos * 8 - s.bitPos);
  return spare == 0 || s.in[readPos - 1] >> (8 - spare) == 0;
}

bool SmallPayloadDecoder::decodesSoundly(std::span<const std::uint8_t> codes, std::uint16_t mode,
                                         std::uint32_t count, std::size_t readableAfter) {
  // Each seeding has a verdict of its own, so that its tables sit at fixed places beside the
  // decoder and take no register. The width of each seeding's codes after start(): 6 bits for
  // seedings 1 and 3, 7 for seeding 2, 9 for the seeding of every byte once its second code
  // is taken. A width other than the one chosen here only sends every payload to decode().
  switch (mode) {
    case 1: return soundAt<6, 1>(codes, count, readableAfter);
    case 2: return soundAt<7, 2>(codes, count, readableAfter);
    case 3: return soundAt<6, 3>(codes, count, readableAfter);
    default: return soundAt<9, 0>(codes, count, readableAfter);
  }
}

}  // namespace mrnx::lzw
