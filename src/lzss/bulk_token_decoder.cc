// The bulk step. One step reads five 64-bit words at bit offsets 0, 54, 108, 162 and 216 from
// the cursor; each holds six whole 9-bit slots. Taking every slot as a literal, the six flag
// bits of each word form a 30-bit mask whose trailing zeros count the literals ahead (k), and
// the six bytes of each word are stored unconditionally: the bytes beyond the k literals are
// overwritten later. When a flag is set, the match token at slot k is decoded in the same step.
// The next token's offset then depends only on k, which keeps the serial chain from one step
// to the next short.
#include "lzss/bulk_token_decoder.h"

#include <bit>
#include <cstring>

#include "lzss/bulk_token_steps.h"
#include "lzss/match.h"
#include "lzss/vector_token_decoder.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MRNX_LZSS_HAS_BIT_EXTRACT 1
#endif

namespace mrnx::lzss {
namespace {

constexpr int kSlotsPerWord = 6;
constexpr int kWordsPerStep = 5;
constexpr int kSlotsPerStep = kSlotsPerWord * kWordsPerStep;
constexpr std::uint64_t kFlagBits = 0x0000201008040201;  // bits 0, 9, ..., 45
constexpr std::uint64_t kByteBits = 0x003FDFEFF7FBFDFE;  // bits 1..8, 10..17, ..., 46..53

// Plain C++: the flags are gathered by one multiply (each flag lands in a distinct top bit and
// no partial products carry into them), the bytes by closing the one-bit gaps in three rounds.
struct PortableBits {
  static std::uint64_t flags(std::uint64_t w) {
    constexpr std::uint64_t kGather =
        (1ull << 58) | (1ull << 50) | (1ull << 42) | (1ull << 34) | (1ull << 26) | (1ull << 18);
    return ((w & kFlagBits) * kGather) >> 58;
  }
  static std::uint64_t bytes(std::uint64_t w) {
    constexpr std::uint64_t kByte = 0xFF;
    constexpr std::uint64_t kPair = 0xFFFF;
    std::uint64_t v = w >> 1;  // byte j at bit 9j
    // Odd bytes down by 1 (byte j at 9j - (j & 1)), then bytes 2 and 3 down by 2, then bytes 4
    // and 5 down by 4.
    v = (v & (kByte | kByte << 18 | kByte << 36)) |
        ((v >> 1) & (kByte << 8 | kByte << 26 | kByte << 44));
    v = (v & (kPair | kPair << 36)) | ((v >> 2) & kPair << 16);
    v = (v & (kPair | kPair << 16)) | ((v >> 4) & kPair << 32);
    return v;
  }
};

#ifdef MRNX_LZSS_HAS_BIT_EXTRACT
struct ExtractBits {
  [[gnu::target("bmi2")]] static std::uint64_t flags(std::uint64_t w) {
    return _pext_u64(w, kFlagBits);
  }
  [[gnu::target("bmi2")]] static std::uint64_t bytes(std::uint64_t w) {
    return _pext_u64(w, kByteBits);
  }
};
#endif

template <class Bits>
[[gnu::always_inline]] inline void decodeSteps(const std::uint8_t* stream, std::size_t streamSize,
                                               std::uint8_t* out, std::size_t outSize,
                                               DecodeCursor& cursor) {
  if (streamSize < kBulkStreamMargin || outSize < kBulkOutputMargin) return;
  const std::size_t lastByte = streamSize - kBulkStreamMargin;
  const std::size_t lastProduced = outSize - kBulkOutputMargin;
  std::size_t bit = cursor.bit;
  std::size_t produced = cursor.produced;
  if (produced < kWindowSize) return;
  while ((bit >> 3) <= lastByte && produced <= lastProduced) {
    // The first word alone when a match ends the run within it, as in data where matches
    // are common; the other four only after six literals.
    const std::uint64_t first = bulk::bitsFrom(stream, bit);
    std::uint64_t flags = Bits::flags(first);
    const std::uint64_t firstBytes = Bits::bytes(first);
    std::memcpy(out + produced, &firstBytes, 8);
    if (flags == 0) {
      for (int w = 1; w < kWordsPerStep; ++w) {
        const std::size_t at = bit + static_cast<std::size_t>(9 * kSlotsPerWord * w);
        const std::uint64_t word = bulk::bitsFrom(stream, at);
        flags |= Bits::flags(word) << (kSlotsPerWord * w);
        const std::uint64_t bytes = Bits::bytes(word);
        std::memcpy(out + produced + static_cast<std::size_t>(kSlotsPerWord * w), &bytes, 8);
      }
    }
    const auto literals = static_cast<std::size_t>(std::countr_zero(flags | 1ull << kSlotsPerStep));
    produced += literals;
    bit += 9 * literals;
    if (literals == kSlotsPerStep) continue;
    produced += bulk::copyMatch(bulk::bitsFrom(stream, bit), out, produced);
    bit += 17;
  }
  cursor = {bit, produced};
}

void decodePortable(const std::uint8_t* stream, std::size_t streamSize, std::uint8_t* out,
                    std::size_t outSize, DecodeCursor& cursor) {
  decodeSteps<PortableBits>(stream, streamSize, out, outSize, cursor);
}

#ifdef MRNX_LZSS_HAS_BIT_EXTRACT
[[gnu::target("bmi2")]] void decodeExtract(const std::uint8_t* stream, std::size_t streamSize,
                                           std::uint8_t* out, std::size_t outSize,
                                           DecodeCursor& cursor) {
  decodeSteps<ExtractBits>(stream, streamSize, out, outSize, cursor);
}

// Bit extract is microcoded, and far slower than the portable code, on the first two
// generations of one processor family that has it.
bool extractIsFast() {
  static const bool fast =
      __builtin_cpu_supports("bmi2") && !__builtin_cpu_is("znver1") && !__builtin_cpu_is("znver2");
  return fast;
}
#endif

}  // namespace

bool bulkPathAvailable(BulkPath path) {
  switch (path) {
    case BulkPath::kBitExtract:
#ifdef MRNX_LZSS_HAS_BIT_EXTRACT
      return __builtin_cpu_supports("bmi2");
#else
      return false;
#endif
    case BulkPath::kVector: return vectorStepsAvailable();
    default: return true;
  }
}

void decodeBulk(std::span<const std::uint8_t> stream, std::uint8_t* out, std::size_t outSize,
                DecodeCursor& cursor, BulkPath path) {
  if constexpr (std::endian::native != std::endian::little) return;
  if (path == BulkPath::kNone) return;
  const bool wide = path == BulkPath::kBest || path == BulkPath::kVector;
  if (wide && vectorStepsAvailable()) {
    decodeVectorSteps(stream.data(), stream.size(), out, outSize, cursor);
  }
#ifdef MRNX_LZSS_HAS_BIT_EXTRACT
  if (path == BulkPath::kBitExtract ? bulkPathAvailable(path) : wide && extractIsFast()) {
    decodeExtract(stream.data(), stream.size(), out, outSize, cursor);
    return;
  }
#endif
  decodePortable(stream.data(), stream.size(), out, outSize, cursor);
}

}  // namespace mrnx::lzss
