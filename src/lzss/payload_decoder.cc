// The in-memory payload decoder. The restored bytes double as the window: window position q
// holds the latest produced byte whose index is q modulo 4096, so a match copies straight
// from earlier output. It restores what CompressionEngineX::decode restores, faster: the
// first 4096 bytes, the last tokens and every fault go token by token here, the rest through
// decodeBulk.
#include "lzss/payload_decoder.h"

#include <cstddef>
#include <cstring>

#include "lzss/match.h"

namespace mrnx::lzss {
namespace {

// The 24 stream bits from byte `bit / 8` on, shifted so that bit `bit` comes first; bytes
// past the stream read as zero.
std::uint32_t bitsAt(std::span<const std::uint8_t> stream, std::size_t bit) {
  std::uint32_t v = 0;
  const std::size_t first = bit >> 3;
  for (std::size_t k = 0; k < 3 && first + k < stream.size(); ++k) {
    v |= std::uint32_t{stream[first + k]} << (8 * k);
  }
  return v >> (bit & 7);
}

bool fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  return false;
}

}  // namespace

bool decodePayload(std::span<const std::uint8_t> payload, std::vector<std::uint8_t>* out,
                   std::string* error) {
  return decodePayload(payload, out, error, BulkPath::kBest);
}

bool decodePayload(std::span<const std::uint8_t> payload, std::vector<std::uint8_t>* out,
                   std::string* error, BulkPath path) {
  if (payload.size() < 4) {
    out->clear();
    return fail(error, "payload of " + std::to_string(payload.size()) +
                           " bytes is shorter than its 4-byte length header");
  }
  const std::uint32_t count = std::uint32_t{payload[0]} | std::uint32_t{payload[1]} << 8 |
                              std::uint32_t{payload[2]} << 16 | std::uint32_t{payload[3]} << 24;
  const std::span<const std::uint8_t> stream = payload.subspan(4);
  // A 17-bit token gives at most 16 bytes, so the stream cannot give more than 8 per byte.
  const std::size_t possible = stream.size() * 8;
  // Every byte below the cursor is written before it is read, so a vector that already has
  // the size keeps its storage and is not cleared first.
  out->resize(count < possible ? count : possible);
  std::uint8_t* bytes = out->data();
  const std::size_t streamBits = stream.size() * 8;
  DecodeCursor cursor;
  while (cursor.produced < count) {
    if (cursor.produced >= kWindowSize) decodeBulk(stream, bytes, out->size(), cursor, path);
    const std::size_t produced = cursor.produced;
    if (streamBits - cursor.bit < 9) break;
    const std::uint32_t bits = bitsAt(stream, cursor.bit);
    if ((bits & 1) == 0) {
      if (produced == out->size()) break;
      bytes[produced] = static_cast<std::uint8_t>(bits >> 1);
      cursor = {cursor.bit + 9, produced + 1};
      continue;
    }
    if (streamBits - cursor.bit < 17) break;
    const unsigned field = (bits >> 1) & 0xFFFF;
    if (produced == 0) {
      out->clear();
      return fail(error, "match token before any byte was produced");
    }
    const std::size_t length = (field >> 12) + 1;
    if (length > count - produced || length > out->size() - produced) {
      out->resize(produced);
      return fail(error, "token of " + std::to_string(length) + " bytes runs past the count of " +
                             std::to_string(count) + " at byte " + std::to_string(produced));
    }
    // Window position q holds the latest byte whose index is q modulo the fill; every byte of
    // the match comes from before this token.
    const bool full = produced >= kWindowSize;
    const std::size_t fill = full ? kWindowSize : produced;
    const std::size_t position = (field & 0xFFF) % fill;
    std::uint8_t token[kLookaheadSize];
    for (std::size_t k = 0; k < length; ++k) {
      const std::size_t q = (position + k) % fill;
      token[k] = bytes[full ? produced - kWindowSize + ((q - produced) & (kWindowSize - 1)) : q];
    }
    std::memcpy(bytes + produced, token, length);
    cursor = {cursor.bit + 17, produced + length};
  }
  if (cursor.produced < count) {
    out->resize(cursor.produced);
    return fail(error, "stream ends after " + std::to_string(cursor.produced) + " of " +
                           std::to_string(count) + " bytes");
  }
  return true;
}

}  // namespace mrnx::lzss
