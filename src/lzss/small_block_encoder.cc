// The small-block encoder: the engine's token choice over the block itself. Position p of the
// engine's window holds byte p of the block until the window is full, so a token at block
// position `pos` searches the block's first `pos` bytes, indexes wrapping modulo `pos`.
#include "lzss/small_block_encoder.h"

#include <bit>
#include <cstring>

#include "lzss/match.h"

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

// The longest match of the `count` (2..16) bytes of `ahead` in the first `fill` bytes of the
// block, at its lowest position; length 0 when no two bytes match. As SmallWindowSearch::find.
Match search(const std::uint8_t* block, int fill, const PositionSets& sets,
             const std::uint8_t* ahead, int count) {
  Match best;
  const std::uint64_t* firsts = sets.of(ahead[0]);
  const std::uint64_t* seconds = sets.of(ahead[1]);
  const int last = fill - 1;  // followed by position 0
  const bool lastFits = block[last] == ahead[0] && block[0] == ahead[1];
  const int words = (fill + 63) >> 6;
  for (int w = 0; w < words; ++w) {
    std::uint64_t next = seconds[w] >> 1;
    if (w + 1 < words) next |= seconds[w + 1] << 63;
    std::uint64_t bits = firsts[w] & next;
    if (lastFits && last >> 6 == w) bits |= std::uint64_t{1} << (last & 63);
    for (; bits != 0; bits &= bits - 1) {
      const int i = w * 64 + std::countr_zero(bits);
      int length;
      if (i + kLookaheadSize <= fill) {
        length = commonLength(block + i, ahead, count);
      } else {
        length = 1;
        for (int j = i + 1; length < count; ++length, ++j) {
          if (j == fill) j = 0;
          if (block[j] != ahead[length]) break;
        }
      }
      if (length > best.length) {
        best.position = i;
        best.length = length;
        if (length == count) return best;
      }
    }
  }
  return best;
}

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
      match = search(bytes, static_cast<int>(pos), sets, ahead, count);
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
