// PayloadDecoder and decodePayload: the in-memory byte source of the decoder and the checks
// that turn a damaged payload into one message instead of wrong bytes or a crash.
#include "lzw/payload_decoder.h"

#include <algorithm>

#include "lzw/decoder_lease.h"
#include "lzw/small_payload_decoder.h"

namespace mrnx::lzw {
namespace {

constexpr std::size_t kCountBytes = 4;

bool fail(std::string* error, std::string text) {
  if (error != nullptr) *error = "LZW payload: " + std::move(text);
  return false;
}

std::string progress(std::size_t done, std::uint32_t count) {
  return std::to_string(done) + " of " + std::to_string(count) + " bytes";
}

}  // namespace

PayloadDecoder::PayloadDecoder(std::span<const std::uint8_t> codes, std::uint16_t mode,
                               std::uint32_t count)
    : CompressionEngine(mode), codes_(codes), count_(count), seededCodes_(nextCode()) {
  setRemaining(count);
}

void PayloadDecoder::restart(std::span<const std::uint8_t> codes, std::uint16_t mode,
                             std::uint32_t count) {
  reset(mode);
  codes_ = codes;
  readPos_ = 0;
  overrun_ = false;
  count_ = count;
  seededCodes_ = nextCode();
  setRemaining(count);
}

std::uint8_t PayloadDecoder::getByte() {
  if (readPos_ >= codes_.size()) {
    overrun_ = true;
    return 0;
  }
  return codes_[readPos_++];
}

bool PayloadDecoder::decodeAll(std::vector<std::uint8_t>* out, std::string* error) {
  if (readPos_ != 0 || nextCode() != seededCodes_ || remaining() != count_) {
    return fail(error, "the decoder has already been used");
  }
  const std::size_t start = out->size();
  // Each code stands for at least one byte and takes at least six bits, so the output never
  // needs more than the codes produce; the count alone is not trusted for memory.
  out->reserve(start + std::min<std::size_t>(count_, codes_.size() * 2 + 16));
  const StreamRun run = appendCodes(codes_, out);
  readPos_ = run.readPos;
  return judgeDecodeRun(run, out->size() - start, count_, codes_.size(), error);
}

bool judgeFaultyRun(const DecodeRun& run, std::size_t done, std::uint32_t count,
                    std::size_t codeBytes, std::string* error) {
  if (run.streamEnded) return fail(error, "code stream ends after " + progress(done, count));
  switch (run.fault) {
    case DecodeFault::kNone: break;
    case DecodeFault::kPastCount:
      return fail(error, "a code decodes past the byte count after " + progress(done, count));
    case DecodeFault::kUnknownCode:
      return fail(error, "code near byte " + std::to_string(run.codeStart + kCountBytes) +
                             " is not in the dictionary (after " + progress(done, count) + ")");
  }
  if (run.readPos < codeBytes) {
    return fail(error, "codes continue past the byte count " + std::to_string(count));
  }
  if (run.spareBits != 0) return fail(error, "nonzero bits follow the last code");
  return true;
}

bool decodePayload(std::span<const std::uint8_t> payload, std::uint16_t mode,
                   std::vector<std::uint8_t>* out, std::string* error) {
  out->clear();
  if (payload.size() < kCountBytes) {
    return fail(error, std::to_string(payload.size()) + " bytes, shorter than the byte count");
  }
  const std::uint32_t count =
      static_cast<std::uint32_t>(payload[0]) | static_cast<std::uint32_t>(payload[1]) << 8 |
      static_cast<std::uint32_t>(payload[2]) << 16 | static_cast<std::uint32_t>(payload[3]) << 24;
  const std::span<const std::uint8_t> codes = payload.subspan(kCountBytes);
  bool ok;
  if (count <= kSmallInput) {
    // A short payload: this thread's small decoder gives the same bytes and verdicts.
    SmallDecoderLease lease;
    const DecodeRun run = lease.decoder().decode(codes, mode, count, out);
    ok = judgeDecodeRun(run, out->size(), count, codes.size(), error);
  } else {
    DecoderLease lease(codes, mode, count);
    ok = lease.decoder().decodeAll(out, error);
  }
  if (!ok) out->clear();
  return ok;
}

}  // namespace mrnx::lzw
