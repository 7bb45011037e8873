// The small-block encoder: the engine's token choice over the block itself. Position p of the
// engine's window holds byte p of the block until the window is full, so a token at block
// position `pos` searches the block's first `pos` bytes, indexes wrapping modulo `pos`.
#include "lzss/small_block_encoder.h"

#include <bit>
#include <cstring>

#include "lzss/match.h"
#include "lzss/pair_search.h"

namespace mrnx::lzss {
namespace {

constexpr int kWords = static_cast<int>(kSmallBlockLimit / 64);

// The positions of each byte value of a block among its bytes searched so far. Only the sets
// of the values the block holds are set up, as a block holds few of them.
class PositionSets {
 public:
  PositionSets(const std::uint8_t* bytes, std::size_t n) {
    for (std::size_t p = 0; p < n; ++p) {
      for (std::uint64_t& word : positions_[bytes[p]]) word = 0;
    }
  }
  const std::uint64_t* of(std::uint8_t b) const { return positions_[b]; }
  void record(std::uint8_t b, std::size_t p) {
    positions_[b][p >> 6] |= std::uint64_t{1} << (p & 63);
  }

 private:
  std::uint64_t positions_[256][kWords];
};

}  // namespace

std::uint8_t* encodeSmallBlock(const std::uint8_t* bytes, std::size_t n, std::uint8_t* out) {
  PositionSets sets(bytes, n);
  std::uint64_t bits = 0;  // waiting bits, the first in the lowest place
  int held = 0;
  // Each token takes the bytes waiting then: 16, or what is left at the block's end.
  std::uint8_t ahead[kLookaheadSize];
  for (std::size_t pos = 0; pos < n;) {
    const int count = n - pos < kLookaheadSize ? static_cast<int>(n - pos) : kLookaheadSize;
    if (count == kLookaheadSize) {
      std::memcpy(ahead, bytes + pos, kLookaheadSize);  // a copy of fixed size, in line
    } else {
      std::memcpy(ahead, bytes + pos, static_cast<std::size_t>(count));
    }
    Match match;
    if (count >= kMinMatchLength && pos > 0) {
      match = findFromPairs(bytes, static_cast<int>(pos), sets.of(ahead[0]), sets.of(ahead[1]),
                            ahead, count);
    }
    int covered = 1;
    if (match.length >= kMinMatchLength) {
      // Flag 1, the 12-bit position and length - 1 in 4 bits, the flag lowest.
      bits |= (1u | static_cast<std::uint64_t>(match.position) << 1 |
               static_cast<std::uint64_t>(match.length - 1) << 13)
              << held;
      held += 17;
      covered = match.length;
    } else {
      bits |= static_cast<std::uint64_t>(ahead[0]) << 1 << held;  // flag 0, then the byte
      held += 9;
    }
    // The whole bytes go out at once: eight bytes are written, the room has the slack.
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, &bits, sizeof bits);
      out += held >> 3;
      bits >>= held & ~7;
      held &= 7;
    } else {
      for (; held >= 8; held -= 8, bits >>= 8) *out++ = static_cast<std::uint8_t>(bits);
    }
    for (int k = 0; k < covered; ++k, ++pos) sets.record(bytes[pos], pos);
  }
  if (held > 0) *out++ = static_cast<std::uint8_t>(bits);
  return out;
}

}  // namespace mrnx::lzss
