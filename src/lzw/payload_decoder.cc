// PayloadDecoder and decodePayload: the in-memory byte source of the decoder and the checks
// that turn a damaged payload into one message instead of wrong bytes or a crash.
#include "lzw/payload_decoder.h"

#include <algorithm>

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
    : CompressionEngine(mode), codes_(codes), count_(count) {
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
  const std::size_t start = out->size();
  // Each code stands for at least one byte and takes at least one bit, so the output never
  // needs to grow beyond what the codes produce; the count alone is not trusted for memory.
  out->reserve(start + std::min<std::size_t>(count_, codes_.size() * 2 + 16));
  std::uint32_t length = 0;
  while (remaining() > 0) {
    const std::size_t codeStart = readPos_;
    const std::uint8_t* text = decodeString(&length);
    const std::size_t done = out->size() - start;
    if (overrun_) return fail(error, "code stream ends after " + progress(done, count_));
    if (text == nullptr) {
      if (decodeFault() == DecodeFault::kPastCount) {
        return fail(error, "a code decodes past the byte count after " + progress(done, count_));
      }
      return fail(error, "code near byte " + std::to_string(codeStart + kCountBytes) +
                             " is not in the dictionary (after " + progress(done, count_) + ")");
    }
    out->insert(out->end(), text, text + length);
  }
  if (readPos_ < codes_.size()) {
    return fail(error, "codes continue past the byte count " + std::to_string(count_));
  }
  if (heldBits() != 0) return fail(error, "nonzero bits follow the last code");
  return true;
}

bool decodePayload(std::span<const std::uint8_t> payload, std::uint16_t mode,
                   std::vector<std::uint8_t>* out, std::string* error) {
  out->clear();
  if (payload.size() < kCountBytes) {
    return fail(error, std::to_string(payload.size()) + " bytes, shorter than the byte count");
  }
  const std::uint32_t count = static_cast<std::uint32_t>(payload[0]) |
                              static_cast<std::uint32_t>(payload[1]) << 8 |
                              static_cast<std::uint32_t>(payload[2]) << 16 |
                              static_cast<std::uint32_t>(payload[3]) << 24;
  PayloadDecoder decoder(payload.subspan(kCountBytes), mode, count);
  if (!decoder.decodeAll(out, error)) {
    out->clear();
    return false;
  }
  return true;
}

}  // namespace mrnx::lzw
