// The short LZW recoding. The engines' recoding hands the sink every byte decoded before the
// end or a fault in one piece (a short payload fills less than one batch), feeds the compiler's
// engine only while the sink wants more, and compares what that engine writes behind its count
// with the stored codes. Here the decode itself tells whether every code was the longest
// match, as the encoder makes them; only a stream that is not so is coded again, to find where
// it first differs.
#include "tool/small_lzw_recoding.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "lzw/kept_objects.h"
#include "lzw/small_payload_decoder.h"
#include "lzw/small_string_encoder.h"

namespace mrnx::tool {
namespace {

constexpr std::size_t kHeader = datafile::kUncompressedLengthSize;

// The encoders kept for reuse: their tables are large and forget each input at a counter's
// cost.
lzw::KeptObjects<lzw::SmallStringEncoder>& keptEncoders() {
  static lzw::KeptObjects<lzw::SmallStringEncoder> encoders;
  return encoders;
}

}  // namespace

bool recodeSmallLzw(std::uint16_t mode, std::span<const std::uint8_t> payload,
                    const PieceSink& sink, Recoding* result) {
  const std::uint32_t count = datafile::decodeLe32(payload.data());
  if (count > lzw::kSmallStringsLimit || count > lzw::kSmallInput) return false;
  *result = Recoding();
  const std::span<const std::uint8_t> codes = payload.subspan(kHeader);
  lzw::SmallDecoderLease lease;
  const lzw::DecodeRun run = lease.decoder().decode(codes, mode, count);
  const std::span<const std::uint8_t> bytes = lease.decoder().text();
  const Wanted wanted = bytes.empty() ? Wanted::kMore : sink(bytes);
  result->stopped = wanted == Wanted::kStop;
  // Decoding stops at the count unless the stream ends or a code is faulty first; what
  // follows the last code is the comparison's to find.
  result->decoded = !result->stopped && !run.streamEnded && run.fault == lzw::DecodeFault::kNone;
  // Bytes the sink wants alone are never fed: nothing is compared, and the first difference
  // stays at 0.
  if (!result->decoded || wanted != Wanted::kMore) return true;
  // The compiler feeds whole strings: bytes that do not end in a zero byte come from none.
  if (!bytes.empty() && bytes.back() != 0) {
    result->differsAt = payload.size();
    return true;
  }
  // Codes that were the longest matches and end the stream exactly are the encoder's own.
  if (lease.decoder().longestMatches() && run.readPos == codes.size() && run.spareBits == 0) {
    result->same = true;
    return true;
  }
  std::uint8_t recoded[lzw::longestSmallCodes(lzw::kSmallStringsLimit)];
  std::unique_ptr<lzw::SmallStringEncoder> encoder = keptEncoders().take();
  if (encoder == nullptr) encoder = std::make_unique<lzw::SmallStringEncoder>();
  const std::uint8_t* end = encoder->encode(mode, bytes.data(), bytes.size(), recoded);
  keptEncoders().give(std::move(encoder));
  // Decoded bytes all lie in the mode's set; should one not, the engine's status would stop
  // the recoding before anything was compared.
  if (end == nullptr) return true;
  const auto written = static_cast<std::size_t>(end - recoded);
  result->same =
      written == codes.size() && (written == 0 || std::memcmp(recoded, codes.data(), written) == 0);
  if (!result->same) {
    const std::size_t both = std::min(written, codes.size());
    const auto* differ = std::mismatch(recoded, recoded + both, codes.begin()).first;
    result->differsAt = kHeader + static_cast<std::size_t>(differ - recoded);
  }
  return true;
}

}  // namespace mrnx::tool
