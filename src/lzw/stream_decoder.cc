// decodePayloadStream: the engine's code-by-code decoder (each string spelled from its node
// up through its parents, so no earlier output is needed) over a code stream in memory, with
// the checks of decodePayload made from the bit position alone.
#include "lzw/stream_decoder.h"

#include <vector>

#include "lzw/compression_engine.h"
#include "lzw/decoder_lease.h"
#include "lzw/payload_decoder.h"
#include "lzw/small_payload_decoder.h"

namespace mrnx::lzw {
namespace {

constexpr std::size_t kCountBytes = 4;
// Decoded bytes are handed on once this many have gathered.
constexpr std::size_t kChunk = std::size_t{64} * 1024;

bool fail(std::string* error, std::string text) {
  if (error != nullptr) *error = "LZW payload: " + std::move(text);
  return false;
}

std::string progress(std::size_t done, std::uint32_t count) {
  return std::to_string(done) + " of " + std::to_string(count) + " bytes";
}

class StreamDecoder : public CompressionEngine {
 public:
  StreamDecoder(std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count)
      : CompressionEngine(mode), codes_(codes), count_(count) {
    setRemaining(count);
    chunk_.reserve(kChunk * 2);
  }

  bool run(const ByteSink& sink, std::string* error) {
    const bool ok = decode(sink, error);
    if (!chunk_.empty()) sink(chunk_);
    return ok;
  }

 protected:
  std::uint8_t getByte() override { return readPos_ < codes_.size() ? codes_[readPos_++] : 0; }
  void putByte(std::uint8_t) override {}

 private:
  bool decode(const ByteSink& sink, std::string* error) {
    const std::size_t streamBits = codes_.size() * 8;
    std::size_t usedBits = 0;  // bits taken by the codes read so far
    std::size_t done = 0;
    while (remaining() > 0) {
      const std::uint32_t width = codeWidth();
      const std::size_t codeStart = readPos_;
      if (streamBits - usedBits < width) {
        return fail(error, "code stream ends after " + progress(done, count_));
      }
      std::uint32_t length = 0;
      const std::uint8_t* text = decodeString(&length);
      usedBits += width;
      if (text == nullptr) {
        if (decodeFault() == DecodeFault::kPastCount) {
          return fail(error, "a code decodes past the byte count after " + progress(done, count_));
        }
        return fail(error, "code near byte " + std::to_string(codeStart + kCountBytes) +
                               " is not in the dictionary (after " + progress(done, count_) + ")");
      }
      chunk_.insert(chunk_.end(), text, text + length);
      done += length;
      if (chunk_.size() >= kChunk) {
        sink(chunk_);
        chunk_.clear();
      }
    }
    if (readPos_ < codes_.size()) {
      return fail(error, "codes continue past the byte count " + std::to_string(count_));
    }
    // The bits of the last byte read that no code used.
    const std::size_t spare = readPos_ * 8 - usedBits;
    if (spare > 0 && (codes_[readPos_ - 1] >> (8 - spare)) != 0) {
      return fail(error, "nonzero bits follow the last code");
    }
    return true;
  }

  std::span<const std::uint8_t> codes_;
  std::size_t readPos_ = 0;
  std::uint32_t count_;
  std::vector<std::uint8_t> chunk_;
};

}  // namespace

bool decodePayloadStream(std::span<const std::uint8_t> payload, std::uint16_t mode,
                         const ByteSink& sink, std::string* error) {
  return decodePayloadStream(payload, mode, sink, error, kChunk);
}

bool decodePayloadStream(std::span<const std::uint8_t> payload, std::uint16_t mode,
                         const ByteSink& sink, std::string* error, std::size_t wholeUpTo) {
  if (payload.size() < kCountBytes) {
    return fail(error, std::to_string(payload.size()) + " bytes, shorter than the byte count");
  }
  const std::uint32_t count =
      static_cast<std::uint32_t>(payload[0]) | static_cast<std::uint32_t>(payload[1]) << 8 |
      static_cast<std::uint32_t>(payload[2]) << 16 | static_cast<std::uint32_t>(payload[3]) << 24;
  const std::span<const std::uint8_t> codes = payload.subspan(kCountBytes);
  if (count <= kSmallInput && count <= wholeUpTo) {
    // A short payload: decoded whole by a small decoder, which gives the same bytes and
    // verdicts, and handed on in one piece, including what came before a fault.
    SmallDecoderLease lease;
    std::span<const std::uint8_t> bytes;
    const bool ok = decodeShortPayload(payload, mode, lease, &bytes, error);
    if (!bytes.empty()) sink(bytes);
    return ok;
  }
  if (count <= wholeUpTo) {
    // No more than a chunk: decoded whole by this thread's decoder, which gives the same bytes
    // and verdicts, and handed on in one piece, including what came before a fault.
    DecoderLease lease(codes, mode, count);
    const bool ok = lease.decoder().decodeAll(&lease.buffer(), error);
    if (!lease.buffer().empty()) sink(lease.buffer());
    return ok;
  }
  StreamDecoder decoder(codes, mode, count);
  return decoder.run(sink, error);
}

bool decodeShortPayload(std::span<const std::uint8_t> payload, std::uint16_t mode,
                        SmallDecoderLease& lease, std::span<const std::uint8_t>* bytes,
                        std::string* error) {
  const std::uint32_t count =
      static_cast<std::uint32_t>(payload[0]) | static_cast<std::uint32_t>(payload[1]) << 8 |
      static_cast<std::uint32_t>(payload[2]) << 16 | static_cast<std::uint32_t>(payload[3]) << 24;
  const std::span<const std::uint8_t> codes = payload.subspan(kCountBytes);
  const DecodeRun run = lease.decoder().decode(codes, mode, count);
  *bytes = lease.decoder().text();
  return judgeDecodeRun(run, bytes->size(), count, codes.size(), error);
}

}  // namespace mrnx::lzw
