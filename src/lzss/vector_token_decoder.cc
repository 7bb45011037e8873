// A chunk is 64 blocks of 72 stream bytes; a block holds 64 slots of 9 bits. Row r of a
// chunk holds bit r of each of its 4096 slots, 8 bytes per block. Splitting a block puts in
// qword lane l, by two byte permutes and one funnel shift per row, the 64 stream bits from bit
// 72l + r on; a bit shuffle then takes bits 0, 9, ..., 63 of each lane: bit r of slots 8l to
// 8l + 7. The decode position is (slot i, residue r): the token starts at bit 9i + r of the
// chunk, and the literals ahead of it are the trailing zeros of row r from bit i. A match
// moves it 17 bits on: to (i + k + 2, r - 1), or (i + k + 1, 8) from r = 0. The literal bytes
// of a run are cut out of the stream 48 at a time by a byte permute, a multishift and a
// packing permute.
#include "lzss/vector_token_decoder.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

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
constexpr std::size_t kBlockBytes = 72;
constexpr std::size_t kBlocks = 64;
constexpr std::size_t kChunkSlots = kBlocks * 64;
constexpr std::size_t kRowBytes = kBlocks * 8 + 8;  // the last window load reads 8 past
constexpr std::size_t kRunSlots = 48;               // literals taken per step at most
// The last slot a step may start from: its window of kRunSlots + 1 flags stays in the row.
constexpr std::size_t kLastSlot = kChunkSlots - kRunSlots - 1;
// Stream bytes a chunk needs from its first byte: its blocks (each read as 128 bytes), and the
// literal and match loads of a step starting at its last slot.
constexpr std::size_t kChunkReach = kBlocks * kBlockBytes + 128;
// Chunks start this many bytes apart, so a step leaving one starts past the next one's first
// byte (its slot is above kLastSlot, beyond bit 8 * kChunkStride).
constexpr std::size_t kChunkStride = 4544;
static_assert(9 * (kLastSlot + 1) > 8 * kChunkStride);

using Vector = std::array<std::uint8_t, 64>;

// The two byte permutes of a block (lane l gets bytes 9l to 9l + 7, and the 8 after them) and
// the bit shuffle indexes 0, 9, ..., 63 of every lane.
struct RowTables {
  alignas(64) Vector low;
  alignas(64) Vector high;
  alignas(64) Vector bits;
};
constexpr RowTables makeRowTables() {
  RowTables t{};
  for (int l = 0; l < 8; ++l) {
    for (int j = 0; j < 8; ++j) {
      t.low[8 * l + j] = static_cast<std::uint8_t>(9 * l + j);
      t.high[8 * l + j] = static_cast<std::uint8_t>(9 * l + 8 + j);
      t.bits[8 * l + j] = static_cast<std::uint8_t>(9 * j);
    }
  }
  return t;
}
constexpr RowTables kRowTables = makeRowTables();

// For a run starting at bit offset s (0..7) of the loaded byte: the byte permute and the
// multishift controls putting the byte of literal 6l + m in byte 8l + m, and the packing
// permute moving it to byte 6l + m.
struct LiteralControls {
  alignas(64) Vector permute;
  alignas(64) Vector shifts;
};
struct LiteralTables {
  LiteralControls controls[8];
  alignas(64) Vector pack;
};
constexpr LiteralTables makeLiteralTables() {
  LiteralTables t{};
  for (int s = 0; s < 8; ++s) {
    for (int l = 0; l < 8; ++l) {
      const int first = s + 54 * l + 1;
      for (int j = 0; j < 8; ++j) {
        t.controls[s].permute[8 * l + j] = static_cast<std::uint8_t>((first >> 3) + j);
        t.controls[s].shifts[8 * l + j] =
            static_cast<std::uint8_t>(j < 6 ? (first & 7) + 9 * j : 0);
      }
    }
  }
  for (int b = 0; b < 64; ++b)
    t.pack[b] = static_cast<std::uint8_t>(b < 48 ? b / 6 * 8 + b % 6 : 0);
  return t;
}
constexpr LiteralTables kLiteralTables = makeLiteralTables();

#define MRNX_LZSS_VECTOR_TARGET \
  gnu::target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,avx512bitalg,bmi,bmi2")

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

[[MRNX_LZSS_VECTOR_TARGET]] __m512i permuteBytes2(__m512i a, __m512i index, __m512i b) {
  return _mm512_maskz_permutex2var_epi8(kAllBytes, a, index, b);
}

using Rows = std::uint8_t[kRows][kRowBytes];

// Bit r of every slot of a block: the two permuted halves shifted down by r bits each lane.
template <int r>
[[MRNX_LZSS_VECTOR_TARGET, gnu::always_inline]] inline void splitRow(__m512i low, __m512i high,
                                                                     __m512i bits, Rows& rows,
                                                                     std::size_t b) {
  const __m512i lane = r == 0 ? low : _mm512_shrdi_epi64(low, high, r);
  const std::uint64_t row = _cvtmask64_u64(_mm512_bitshuffle_epi64_mask(lane, bits));
  std::memcpy(&rows[r][8 * b], &row, 8);
}

// Splits block `b` of the chunk starting at `chunk` into its nine rows.
[[MRNX_LZSS_VECTOR_TARGET, gnu::always_inline]] inline void splitBlock(const std::uint8_t* chunk,
                                                                       Rows& rows, std::size_t b) {
  const __m512i bits = loadVector(kRowTables.bits.data());
  const std::uint8_t* block = chunk + kBlockBytes * b;
  const __m512i first = loadVector(block);
  const __m512i second = loadVector(block + 64);
  const __m512i low = permuteBytes2(first, loadVector(kRowTables.low.data()), second);
  const __m512i high = permuteBytes2(first, loadVector(kRowTables.high.data()), second);
  splitRow<0>(low, high, bits, rows, b);
  splitRow<1>(low, high, bits, rows, b);
  splitRow<2>(low, high, bits, rows, b);
  splitRow<3>(low, high, bits, rows, b);
  splitRow<4>(low, high, bits, rows, b);
  splitRow<5>(low, high, bits, rows, b);
  splitRow<6>(low, high, bits, rows, b);
  splitRow<7>(low, high, bits, rows, b);
  splitRow<8>(low, high, bits, rows, b);
}

// Where a step stands in its chunk: the token starts at bit 9 * slot + residue. `row` is
// row `residue` of the chunk's rows, kept beside it so that the next step's flags are one
// load away.
struct Position {
  std::size_t slot;
  std::size_t residue;
  const std::uint8_t* row;
};

// Where a run of matches ended: the bit of the token after it, and the bytes produced.
struct MatchRunEnd {
  std::size_t match;
  std::size_t produced;
};

// Copies the matches from bit `match` of the chunk starting at `base` on, up to the first
// literal, the end of the chunk or the output margin. Out of line, so that its registers do
// not weigh on the steps where matches are rare.
[[gnu::noinline]] MatchRunEnd copyMatchRun(const std::uint8_t* base, std::uint8_t* out,
                                           std::size_t lastProduced, std::size_t match,
                                           std::size_t produced) {
  while (match <= 9 * kLastSlot && produced <= lastProduced) {
    const std::uint64_t token = bulk::bitsFrom(base, match);
    if ((token & 1) == 0) break;
    produced += bulk::copyMatch(token, out, produced);
    match += 17;
  }
  return {match, produced};
}

// One step from `at` in the chunk starting at `base`: the run of literals ahead and the match
// ending it, and three or more matches after that.
[[MRNX_LZSS_VECTOR_TARGET, gnu::always_inline]] inline void step(
    const std::uint8_t* base, const Rows& rows, __m512i pack, std::uint8_t* out,
    std::size_t lastProduced, Position& at, std::size_t& produced) {
  const std::uint64_t flags = bulk::load64(at.row + (at.slot >> 3)) >> (at.slot & 7);
  const std::size_t literals = static_cast<std::size_t>(_tzcnt_u64(flags | 1ull << kRunSlots));
  const std::size_t bit = 9 * at.slot + at.residue;
  const std::size_t s = bit & 7;
  const __m512i bytes =
      multishift(loadVector(kLiteralTables.controls[s].shifts.data()),
                 permuteBytes(loadVector(kLiteralTables.controls[s].permute.data()),
                              loadVector(base + (bit >> 3))));
  _mm512_storeu_si512(out + produced, permuteBytes(pack, bytes));
  produced += literals;
  if (literals == kRunSlots) {
    at.slot += kRunSlots;
    return;
  }
  std::size_t match = bit + 9 * literals;
  const std::uint64_t token = bulk::bitsFrom(base, match);
  produced += bulk::copyMatch(token, out, produced);
  at.slot += literals + 1 + (at.residue != 0);
  at.row = at.residue != 0 ? at.row - kRowBytes : at.row + (kRows - 1) * kRowBytes;
  at.residue = at.residue != 0 ? at.residue - 1 : kRows - 1;
  // Three or more matches straight after it (17 bits apart, so their flags are in the word
  // just read) are copied in a loop. Fewer go through the steps, which keeps this branch
  // predictable where matches are rare.
  constexpr std::uint64_t kNextThree = 1ull << 17 | 1ull << 34 | 1ull << 51;
  if ((token & kNextThree) == kNextThree) {
    const MatchRunEnd end = copyMatchRun(base, out, lastProduced, match + 17, produced);
    produced = end.produced;
    at = {end.match / 9, end.match % 9, rows[end.match % 9]};
  }
}

}  // namespace

bool vectorStepsAvailable() {
  static const bool available =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
      __builtin_cpu_supports("avx512bitalg") && __builtin_cpu_supports("bmi2");
  return available;
}

[[MRNX_LZSS_VECTOR_TARGET]] void decodeVectorSteps(const std::uint8_t* stream,
                                                   std::size_t streamSize, std::uint8_t* out,
                                                   std::size_t outSize, DecodeCursor& cursor) {
  if (cursor.produced < kWindowSize || outSize < kBulkOutputMargin) return;
  std::size_t chunk = cursor.bit >> 3;
  if (chunk + kChunkReach > streamSize) return;
  const std::size_t lastProduced = outSize - kBulkOutputMargin;
  Rows rowsA = {};
  Rows rowsB = {};
  Rows* rows = &rowsA;
  Rows* nextRows = &rowsB;
  for (std::size_t b = 0; b < kBlocks; ++b) splitBlock(stream + chunk, *rows, b);
  const __m512i pack = loadVector(kLiteralTables.pack.data());
  std::size_t produced = cursor.produced;
  Position at = {0, cursor.bit & 7, (*rows)[cursor.bit & 7]};
  while (produced <= lastProduced) {
    // The next chunk is split a block per step, beside the serial chain of this one.
    const std::size_t next = chunk + kChunkStride;
    const bool nextFits = next + kChunkReach <= streamSize;
    std::size_t nextBlocks = nextFits ? 0 : kBlocks;
    const std::uint8_t* base = stream + chunk;
    for (; nextBlocks < kBlocks && at.slot <= kLastSlot && produced <= lastProduced; ++nextBlocks) {
      splitBlock(stream + next, *nextRows, nextBlocks);
      step(base, *rows, pack, out, lastProduced, at, produced);
    }
    while (at.slot <= kLastSlot && produced <= lastProduced) {
      step(base, *rows, pack, out, lastProduced, at, produced);
    }
    if (at.slot <= kLastSlot || !nextFits) break;
    for (; nextBlocks < kBlocks; ++nextBlocks) splitBlock(stream + next, *nextRows, nextBlocks);
    std::swap(rows, nextRows);
    const std::size_t bit = 9 * at.slot + at.residue - 8 * kChunkStride;  // in the next chunk
    chunk = next;
    at = {bit / 9, bit % 9, (*rows)[bit % 9]};
  }
  cursor = {8 * chunk + 9 * at.slot + at.residue, produced};
}

#else

bool vectorStepsAvailable() { return false; }
void decodeVectorSteps(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t,
                       DecodeCursor&) {}

#endif

}  // namespace mrnx::lzss
