// Guessing the entry count: a bulk search for a line end followed by E and, two bytes on, T,
// 64 bytes per step, with AVX2 where the processor has it, else with SSE2, else with plain
// integer arithmetic; each place found is then checked byte by byte.
#include "driver/entry_guess.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "deffile/byte_scan.h"
#include "driver/page_release.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MRNX_ENTRY_GUESS_AVX2 1
#else
#define MRNX_ENTRY_GUESS_AVX2 0
#endif

namespace mrnx::driver {
namespace {

constexpr std::string_view kEntry = "ENTRY";

// Whether the line starting at `at` (a line start) is ENTRY alone.
bool isEntryLine(std::string_view text, std::size_t at) {
  if (text.size() - at < kEntry.size() || text.compare(at, kEntry.size(), kEntry) != 0) {
    return false;
  }
  const std::size_t after = at + kEntry.size();
  return after == text.size() || text[after] == '\n' || text[after] == '\r';
}

constexpr std::size_t kStep = 64;

#if defined(__SSE2__)
// A bit for each of the 64 line ends from `p` that may start an ENTRY line.
std::uint64_t candidates(const char* p) {
  const auto equal = [](const char* q, char c) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    return static_cast<std::uint64_t>(
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))));
  };
  std::uint64_t flags = 0;
  for (std::size_t piece = 0; piece < 4; ++piece) {
    const char* q = p + 16 * piece;
    flags |= (equal(q, '\n') & equal(q + 1, 'E') & equal(q + 3, 'T')) << 16 * piece;
  }
  return flags;
}
#else
std::uint64_t wordAt(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}
// A bit for each of the 64 line ends from `p` that may start an ENTRY line (and some that
// cannot, which the check then turns down): the high bit of each byte that may.
std::uint64_t candidates(const char* p) {
  std::uint64_t flags = 0;
  for (std::size_t piece = 0; piece < 8; ++piece) {
    const char* q = p + 8 * piece;
    // Every byte is checked where words cannot be read in order.
    const std::uint64_t word = deffile::kWordScan ? deffile::flagByte(wordAt(q), '\n') &
                                                        deffile::flagByte(wordAt(q + 1), 'E') &
                                                        deffile::flagByte(wordAt(q + 3), 'T')
                                                  : 0x8080808080808080u;
    // The high bit of each byte, gathered into one bit per byte.
    flags |= (((word >> 7) * 0x0102040810204080u) >> 56) << 8 * piece;
  }
  return flags;
}
#endif

#if MRNX_ENTRY_GUESS_AVX2
// The same 64 bits, 32 bytes at a time, where the processor has AVX2.
[[gnu::target("avx2")]] inline std::uint64_t equalAvx2(const char* q, char c) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
  return static_cast<std::uint64_t>(
      static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c)))));
}
[[gnu::target("avx2")]] std::uint64_t candidatesAvx2(const char* p) {
  const auto equal = equalAvx2;
  const std::uint64_t low = equal(p, '\n') & equal(p + 1, 'E') & equal(p + 3, 'T');
  const std::uint64_t high = equal(p + 32, '\n') & equal(p + 33, 'E') & equal(p + 35, 'T');
  return low | high << 32;
}
#endif

// The count of the ENTRY lines of `text`, the lines at the line ends flagged by `flags` read
// kStep bytes at a time.
template <std::uint64_t (*flags)(const char*)>
[[gnu::always_inline]] inline std::uint64_t countEntries(std::string_view text) {
  std::uint64_t count = isEntryLine(text, 0) ? 1 : 0;
  const char* const base = text.data();
  std::size_t i = 0;
  // The text is read a step at a time, and each step's pages are handed back after it: the
  // compile maps them again as it comes to them.
  for (std::size_t released = 0; released < text.size();) {
    const std::size_t stepEnd = std::min(text.size(), released + kReleaseStep);
    // Each step reads up to three bytes past its last candidate.
    for (; i + kStep + 3 <= stepEnd; i += kStep) {
      for (std::uint64_t found = flags(base + i); found != 0; found &= found - 1) {
        const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(found));
        if (text[at] == '\n' && isEntryLine(text, at + 1)) ++count;
      }
    }
    if (stepEnd == text.size()) break;
    releasePages(const_cast<char*>(base) + released, i - released);
    released = i;
  }
  for (; i < text.size(); ++i) {
    if (text[i] == '\n' && isEntryLine(text, i + 1)) ++count;
  }
  return count;
}

#if MRNX_ENTRY_GUESS_AVX2
// The whole count compiled for AVX2, so that the search of each step is inlined in it.
[[gnu::target("avx2")]] std::uint64_t countEntriesAvx2(std::string_view text) {
  return countEntries<candidatesAvx2>(text);
}
#endif

}  // namespace

std::uint64_t guessEntryCount(std::string_view text) {
  return guessEntryCount(
      text, entryScanRunsHere(EntryScan::kAvx2) ? EntryScan::kAvx2 : EntryScan::kPlain);
}

std::uint64_t guessEntryCount(std::string_view text, EntryScan scan) {
#if MRNX_ENTRY_GUESS_AVX2
  if (scan == EntryScan::kAvx2) return countEntriesAvx2(text);
#endif
  (void)scan;
  return countEntries<candidates>(text);
}

bool entryScanRunsHere(EntryScan scan) {
#if MRNX_ENTRY_GUESS_AVX2
  if (scan == EntryScan::kAvx2) return __builtin_cpu_supports("avx2");
#endif
  return scan == EntryScan::kPlain;
}

}  // namespace mrnx::driver
