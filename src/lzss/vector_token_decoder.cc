// A chunk is 64 blocks of 63 stream bytes; a block holds 56 slots of 9 bits. Row r of a
// chunk holds bit r of each of its 3584 slots, 7 bytes per block. Splitting a block takes,
// for each r, one byte permute (lane l gets the 8 stream bytes holding slots 7l..7l+6) and
// one bit shuffle (bit r of each of those slots). The decode position is then (slot i,
// residue r): the token starts at bit 9i + r of the chunk, and the literals ahead of it are
// the trailing zeros of row r from bit i. A match moves it 17 bits on: to (i + k + 2, r - 1),
// or (i + k + 1, 8) from r = 0. The literal bytes of a run are cut out of the stream 48 at a
// time by a byte permute, a multishift and a packing permute.
#include "lzss/vector_token_decoder.h"

#include <array>
#include <bit>
#include <cstring>

#include "lzss/bulk_token_steps.h"
#include "lzss/match.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MRNX_LZSS_HAS_VECTOR_STEPS 1
#endif

namespace mrnx::lzss {

#ifdef MRNX_LZSS_HAS_VECTOR_STEPS
namespace {

constexpr int kRows = 9;
constexpr std::size_t kBlockBytes = 63;
constexpr std::size_t kBlocks = 64;
constexpr std::size_t kChunkSlots = kBlocks * 56;
constexpr std::size_t kRowBytes = kBlocks * 7 + 8;
constexpr std::size_t kRunSlots = 48;  // literals taken per step at most
// The last slot a step may start from: its window of kRunSlots + 1 flags stays in the row.
constexpr std::size_t kLastSlot = kChunkSlots - kRunSlots - 1;
// Stream bytes a chunk needs from its first byte: its blocks, and the literal and match loads
// of a step starting at its last slot.
constexpr std::size_t kChunkReach = kBlocks * kBlockBytes + 128;

using Vector = std::array<std::uint8_t, 64>;

// For row r: the byte permute and the bit indexes that put bit r of slot 7l + m in bit
// 8l + m of the shuffle mask (bit 8l + 7 is unused).
struct RowTables {
  alignas(64) Vector permute[kRows];
  alignas(64) Vector bits[kRows];
};
constexpr RowTables makeRowTables() {
  RowTables t{};
  for (int r = 0; r < kRows; ++r) {
    for (int l = 0; l < 8; ++l) {
      const int first = 63 * l + r;
      for (int j = 0; j < 8; ++j) {
        t.permute[r][8 * l + j] = static_cast<std::uint8_t>((first >> 3) + j);
        t.bits[r][8 * l + j] = static_cast<std::uint8_t>(j < 7 ? (first & 7) + 9 * j : 0);
      }
    }
  }
  return t;
}
constexpr RowTables kRowTables = makeRowTables();

// For a run starting at bit offset s (0..7) of the loaded byte: the byte permute and the
// multishift controls putting the byte of literal 6l + m in byte 8l + m, and the packing
// permute moving it to byte 6l + m.
struct LiteralTables {
  alignas(64) Vector permute[8];
  alignas(64) Vector shifts[8];
  alignas(64) Vector pack;
};
constexpr LiteralTables makeLiteralTables() {
  LiteralTables t{};
  for (int s = 0; s < 8; ++s) {
    for (int l = 0; l < 8; ++l) {
      const int first = s + 54 * l + 1;
      for (int j = 0; j < 8; ++j) {
        t.permute[s][8 * l + j] = static_cast<std::uint8_t>((first >> 3) + j);
        t.shifts[s][8 * l + j] = static_cast<std::uint8_t>(j < 6 ? (first & 7) + 9 * j : 0);
      }
    }
  }
  for (int b = 0; b < 64; ++b) t.pack[b] = static_cast<std::uint8_t>(b < 48 ? b / 6 * 8 + b % 6 : 0);
  return t;
}
constexpr LiteralTables kLiteralTables = makeLiteralTables();

#define MRNX_LZSS_VECTOR_TARGET \
  gnu::target("avx512f,avx512bw,avx512vbmi,avx512bitalg,bmi,bmi2")

[[MRNX_LZSS_VECTOR_TARGET]] __m512i loadVector(const void* p) { return _mm512_loadu_si512(p); }

// The zero-masking forms with every lane kept: the plain forms start from an undefined
// vector, which GCC 12 reports as a possibly uninitialised read.
constexpr __mmask64 kAllBytes = ~__mmask64{0};
[[MRNX_LZSS_VECTOR_TARGET]] __m512i permuteBytes(__m512i index, __m512i v) {
  return _mm512_maskz_permutexvar_epi8(kAllBytes, index, v);
}
[[MRNX_LZSS_VECTOR_TARGET]] __m512i multishift(__m512i controls, __m512i v) {
  return _mm512_maskz_multishift_epi64_epi8(kAllBytes, controls, v);
}

// Splits the chunk starting at `chunk` into its nine rows.
[[MRNX_LZSS_VECTOR_TARGET]] void splitChunk(const std::uint8_t* chunk,
                                            std::uint8_t (&rows)[kRows][kRowBytes]) {
  __m512i permute[kRows];
  __m512i bits[kRows];
  for (int r = 0; r < kRows; ++r) {
    permute[r] = loadVector(kRowTables.permute[r].data());
    bits[r] = loadVector(kRowTables.bits[r].data());
  }
  for (std::size_t b = 0; b < kBlocks; ++b) {
    const __m512i block = loadVector(chunk + kBlockBytes * b);
    for (int r = 0; r < kRows; ++r) {
      const __mmask64 m =
          _mm512_bitshuffle_epi64_mask(permuteBytes(permute[r], block), bits[r]);
      const std::uint64_t packed = _pext_u64(_cvtmask64_u64(m), 0x7F7F7F7F7F7F7F7Full);
      std::memcpy(&rows[r][7 * b], &packed, 8);
    }
  }
}

}  // namespace

bool vectorStepsAvailable() {
  static const bool available =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bitalg") &&
      __builtin_cpu_supports("bmi2");
  return available;
}

[[MRNX_LZSS_VECTOR_TARGET]] void decodeVectorSteps(const std::uint8_t* stream,
                                                   std::size_t streamSize, std::uint8_t* out,
                                                   std::size_t outSize, DecodeCursor& cursor) {
  if (cursor.produced < kWindowSize || outSize < kBulkOutputMargin) return;
  const std::size_t lastProduced = outSize - kBulkOutputMargin;
  std::uint8_t rows[kRows][kRowBytes];
  const __m512i pack = loadVector(kLiteralTables.pack.data());
  std::size_t produced = cursor.produced;
  std::size_t bit = cursor.bit;
  while ((bit >> 3) + kChunkReach <= streamSize && produced <= lastProduced) {
    const std::size_t chunk = bit >> 3;
    splitChunk(stream + chunk, rows);
    std::size_t slot = 0;
    std::size_t residue = bit & 7;
    while (slot <= kLastSlot && produced <= lastProduced) {
      const std::size_t at = 8 * chunk + 9 * slot + residue;
      const std::uint64_t flags = bulk::load64(&rows[residue][slot >> 3]) >> (slot & 7);
      const std::size_t literals = static_cast<std::size_t>(_tzcnt_u64(flags | 1ull << kRunSlots));
      const std::size_t s = at & 7;
      const __m512i bytes =
          multishift(loadVector(kLiteralTables.shifts[s].data()),
                     permuteBytes(loadVector(kLiteralTables.permute[s].data()),
                                  loadVector(stream + (at >> 3))));
      _mm512_storeu_si512(out + produced, permuteBytes(pack, bytes));
      produced += literals;
      if (literals == kRunSlots) {
        slot += kRunSlots;
        continue;
      }
      produced += bulk::copyMatch(bulk::bitsFrom(stream, at + 9 * literals), out, produced);
      slot += literals + 1 + (residue != 0);
      residue = residue != 0 ? residue - 1 : kRows - 1;
    }
    bit = 8 * chunk + 9 * slot + residue;
  }
  cursor = {bit, produced};
}

#else

bool vectorStepsAvailable() { return false; }
void decodeVectorSteps(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t,
                       DecodeCursor&) {}

#endif

}  // namespace mrnx::lzss
