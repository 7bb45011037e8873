// Guessing the entry count: a bulk search for a line end followed by E and, two bytes on, T,
// 64 bytes per step where the processor has SSE2 and eight with plain integer arithmetic
// elsewhere; each place found is then checked byte by byte.
#include "driver/entry_guess.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "deffile/byte_scan.h"
#include "driver/page_release.h"

#if defined(__SSE2__)
#include <emmintrin.h>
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

#if defined(__SSE2__)
constexpr std::size_t kStep = 64;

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
std::size_t nextCandidate(std::uint64_t* flags) {
  const auto at = static_cast<std::size_t>(std::countr_zero(*flags));
  *flags &= *flags - 1;
  return at;
}
#else
constexpr std::size_t kStep = 8;

std::uint64_t wordAt(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}
// A flag for each of the 8 line ends from `p` that may start an ENTRY line (and some that
// cannot, which the check then turns down).
std::uint64_t candidates(const char* p) {
  if constexpr (!deffile::kWordScan) return 0xff;  // every byte is checked
  return deffile::flagByte(wordAt(p), '\n') & deffile::flagByte(wordAt(p + 1), 'E') &
         deffile::flagByte(wordAt(p + 3), 'T');
}
std::size_t nextCandidate(std::uint64_t* flags) {
  const auto at = static_cast<std::size_t>(std::countr_zero(*flags));
  *flags &= *flags - 1;
  return deffile::kWordScan ? at / 8 : at;
}
#endif

}  // namespace

std::uint64_t guessEntryCount(std::string_view text) {
  std::uint64_t count = isEntryLine(text, 0) ? 1 : 0;
  const char* const base = text.data();
  std::size_t i = 0;
  // The text is read a step at a time, and each step's pages are handed back after it: the
  // compile maps them again as it comes to them.
  for (std::size_t released = 0; released < text.size();) {
    const std::size_t stepEnd = std::min(text.size(), released + kReleaseStep);
    // Each step reads up to three bytes past its last candidate.
    for (; i + kStep + 3 <= stepEnd; i += kStep) {
      for (auto flags = candidates(base + i); flags != 0;) {
        const std::size_t at = i + nextCandidate(&flags);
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

}  // namespace mrnx::driver
