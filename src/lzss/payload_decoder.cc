// The in-memory payload decoder. The restored bytes double as the window: window position q
// holds the latest produced byte whose index is q modulo 4096, so a match copies straight
// from earlier output. It restores what CompressionEngineX::decode restores, faster.
#include "lzss/payload_decoder.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "lzss/match.h"

namespace mrnx::lzss {
namespace {

// Reads the stream least significant bit first, refilling a 64-bit buffer a byte at a time.
class BitReader {
 public:
  BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // Makes at least `n` (up to 57) bits available; false when the stream holds fewer.
  bool ensure(int n) {
    while (count_ < n) {
      if (pos_ == size_) return false;
      buffer_ |= std::uint64_t{data_[pos_++]} << count_;
      count_ += 8;
    }
    return true;
  }
  // Takes `n` bits that ensure made available.
  unsigned take(int n) {
    const unsigned bits = static_cast<unsigned>(buffer_ & ((std::uint64_t{1} << n) - 1));
    buffer_ >>= n;
    count_ -= n;
    return bits;
  }
  // Refills whole bytes while at least eight stream bytes remain, so most tokens find their
  // bits without a test per byte.
  void refill() {
    if (size_ - pos_ >= 8 && count_ <= 56) {
      std::uint64_t next = 0;
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&next, data_ + pos_, 8);
      } else {
        for (int k = 0; k < 8; ++k) next |= std::uint64_t{data_[pos_ + k]} << (8 * k);
      }
      const int bytes = (63 - count_) / 8;
      buffer_ |= next << count_;
      if (bytes < 8) buffer_ &= (std::uint64_t{1} << (count_ + 8 * bytes)) - 1;
      pos_ += static_cast<std::size_t>(bytes);
      count_ += 8 * bytes;
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::uint64_t buffer_ = 0;
  int count_ = 0;
};

bool fail(std::string* error, const std::string& message) {
  if (error != nullptr) *error = message;
  return false;
}

}  // namespace

bool decodePayload(std::span<const std::uint8_t> payload, std::vector<std::uint8_t>* out,
                   std::string* error) {
  out->clear();
  if (payload.size() < 4) {
    return fail(error, "payload of " + std::to_string(payload.size()) +
                           " bytes is shorter than its 4-byte length header");
  }
  const std::uint32_t count = std::uint32_t{payload[0]} | std::uint32_t{payload[1]} << 8 |
                              std::uint32_t{payload[2]} << 16 | std::uint32_t{payload[3]} << 24;
  const std::size_t streamSize = payload.size() - 4;
  // A 17-bit token gives at most 16 bytes, so the stream cannot give more than 8 per byte.
  const std::size_t possible = streamSize * 8;
  out->resize(count < possible ? count : possible);
  std::uint8_t* bytes = out->data();
  BitReader reader(payload.data() + 4, streamSize);
  std::size_t produced = 0;
  while (produced < count) {
    reader.refill();
    if (!reader.ensure(9)) break;
    if (reader.take(1) == 0) {
      if (produced == out->size()) break;
      bytes[produced++] = static_cast<std::uint8_t>(reader.take(8));
      continue;
    }
    if (!reader.ensure(16)) break;
    const unsigned field = reader.take(16);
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
    const bool full = produced >= kWindowSize;
    const std::size_t fill = full ? kWindowSize : produced;
    const std::size_t position = full ? field & 0xFFF : (field & 0xFFF) % fill;
    // Index of the produced byte that window position `position` holds.
    std::size_t from =
        full ? produced - kWindowSize + ((position - produced) & (kWindowSize - 1)) : position;
    if (position + length <= fill && from + length <= produced) {
      if (from + kLookaheadSize <= produced && produced + kLookaheadSize <= out->size()) {
        std::memcpy(bytes + produced, bytes + from, kLookaheadSize);  // fixed size: no call
      } else {
        std::memcpy(bytes + produced, bytes + from, length);
      }
    } else {
      // The copy wraps modulo the window fill; every byte comes from before this token.
      std::uint8_t token[kLookaheadSize];
      for (std::size_t k = 0; k < length; ++k) {
        const std::size_t q = (position + k) % fill;
        from = produced < kWindowSize
                   ? q
                   : produced - kWindowSize + ((q - produced) & (kWindowSize - 1));
        token[k] = bytes[from];
      }
      std::memcpy(bytes + produced, token, length);
    }
    produced += length;
  }
  if (produced < count) {
    out->resize(produced);
    return fail(error, "stream ends after " + std::to_string(produced) + " of " +
                           std::to_string(count) + " bytes");
  }
  return true;
}

}  // namespace mrnx::lzss
