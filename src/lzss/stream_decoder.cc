// decodePayloadStream: token by token over a ring that keeps the latest 64 KiB of output, of
// which a match only ever reads the last 4096 bytes. The ring is handed to the sink each
// time it fills, and the rest at the end.
#include "lzss/stream_decoder.h"

#include <array>
#include <cstddef>
#include <memory>

#include "lzss/match.h"

namespace mrnx::lzss {
namespace {

constexpr std::size_t kRingSize = std::size_t{64} * 1024;  // a multiple of the window size
static_assert(kRingSize % kWindowSize == 0);

// The 24 stream bits from bit `bit` on; bytes past the stream read as zero.
std::uint32_t bitsAt(std::span<const std::uint8_t> stream, std::size_t bit) {
  std::uint32_t v = 0;
  const std::size_t first = bit >> 3;
  for (std::size_t k = 0; k < 3 && first + k < stream.size(); ++k) {
    v |= std::uint32_t{stream[first + k]} << (8 * k);
  }
  return v >> (bit & 7);
}

class RingOutput {
 public:
  explicit RingOutput(const ByteSink& sink) : sink_(sink) {}

  std::size_t produced() const { return produced_; }
  // Output byte `index`, one of the latest kRingSize.
  std::uint8_t at(std::size_t index) const { return ring_[index % kRingSize]; }

  void put(std::uint8_t b) {
    ring_[produced_ % kRingSize] = b;
    if (++produced_ % kRingSize == 0) {
      sink_(std::span<const std::uint8_t>(ring_.data(), kRingSize));
      flushed_ = produced_;
    }
  }

  void flush() {
    if (produced_ > flushed_) {
      sink_(std::span<const std::uint8_t>(ring_.data(), produced_ - flushed_));
      flushed_ = produced_;
    }
  }

 private:
  const ByteSink& sink_;
  std::array<std::uint8_t, kRingSize> ring_{};
  std::size_t produced_ = 0;
  std::size_t flushed_ = 0;
};

// The token loop; the caller hands on what was produced whatever the outcome.
bool decodeTokens(std::span<const std::uint8_t> stream, std::uint32_t count, RingOutput& out,
                  std::string* error) {
  const std::size_t streamBits = stream.size() * 8;
  std::size_t bit = 0;
  while (out.produced() < count) {
    const std::size_t produced = out.produced();
    if (streamBits - bit < 9) break;
    const std::uint32_t bits = bitsAt(stream, bit);
    if ((bits & 1) == 0) {
      out.put(static_cast<std::uint8_t>(bits >> 1));
      bit += 9;
      continue;
    }
    if (streamBits - bit < 17) break;
    const unsigned field = (bits >> 1) & 0xFFFF;
    if (produced == 0) {
      if (error != nullptr) *error = "match token before any byte was produced";
      return false;
    }
    const std::size_t length = (field >> 12) + 1;
    if (length > count - produced) {
      if (error != nullptr) {
        *error = "token of " + std::to_string(length) + " bytes runs past the count of " +
                 std::to_string(count) + " at byte " + std::to_string(produced);
      }
      return false;
    }
    // Window position q holds the latest byte whose index is q modulo the fill; every byte of
    // the match comes from before this token.
    const bool full = produced >= kWindowSize;
    const std::size_t fill = full ? kWindowSize : produced;
    const std::size_t position = (field & 0xFFF) % fill;
    std::uint8_t token[kLookaheadSize];
    for (std::size_t k = 0; k < length; ++k) {
      const std::size_t q = (position + k) % fill;
      token[k] = out.at(full ? produced - kWindowSize + ((q - produced) & (kWindowSize - 1)) : q);
    }
    for (std::size_t k = 0; k < length; ++k) out.put(token[k]);
    bit += 17;
  }
  if (out.produced() < count) {
    if (error != nullptr) {
      *error = "stream ends after " + std::to_string(out.produced()) + " of " +
               std::to_string(count) + " bytes";
    }
    return false;
  }
  return true;
}

}  // namespace

bool decodePayloadStream(std::span<const std::uint8_t> payload, const ByteSink& sink,
                         std::string* error) {
  if (payload.size() < 4) {
    if (error != nullptr) {
      *error = "payload of " + std::to_string(payload.size()) +
               " bytes is shorter than its 4-byte length header";
    }
    return false;
  }
  const std::uint32_t count = std::uint32_t{payload[0]} | std::uint32_t{payload[1]} << 8 |
                              std::uint32_t{payload[2]} << 16 | std::uint32_t{payload[3]} << 24;
  // The ring is 64 KiB: on the heap, so that callers with small stacks are safe.
  auto out = std::make_unique<RingOutput>(sink);
  const bool ok = decodeTokens(payload.subspan(4), count, *out, error);
  out->flush();
  return ok;
}

}  // namespace mrnx::lzss
