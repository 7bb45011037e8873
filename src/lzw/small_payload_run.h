// The small payload decoder's run at one code width: the codes that leave the learning cursor
// on the last code's node with no child for the next byte, each making one entry. Defined
// here and included by small_payload_decoder.cc alone, so that the run is compiled into
// decode() as before.
#ifndef MRNX_LZW_SMALL_PAYLOAD_RUN_H_
#define MRNX_LZW_SMALL_PAYLOAD_RUN_H_

#include <algorithm>
#include <cstdint>

#include "lzw/code_words.h"
#include "lzw/small_learned_entry.h"
#include "lzw/small_payload_decoder.h"

namespace mrnx::lzw {

template <std::uint32_t kWidth>
bool SmallPayloadDecoder::runPlainAt(State& s) {
  static_assert(kMaxCodes <= 1u << 11);
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kWidth) - 1;
  constexpr std::uint32_t kWidthLimit = 1u << kWidth;
  // A word loaded at the byte of a code's first bit holds at least 57 bits of codes.
  constexpr std::uint32_t kPerWord = 57 / kWidth;
  const std::uint32_t seeded = s.seeding->count;
  const std::uint8_t* const byteOf = s.seeding->byteOf;
  const std::uint32_t stamp = s.stamp;
  const std::uint32_t count = s.count;
  // Positions in the text stand for the rest: the code whose string starts at byte i of the
  // text makes entry i + toNext and starts at bit bitBase + i * kWidth, while each code
  // spells one byte; a longer string moves both (unsigned sums, modulo 2^32 and 2^64). Each
  // code taken makes one entry: at this width up to the one that widens the codes after it,
  // and as far as the codes held go, which puts the last code at codeStop - 1.
  std::uint32_t i = s.end;
  std::uint32_t toNext = s.next - i;
  std::uint64_t bitBase = s.bitPos - std::uint64_t{i} * kWidth;
  std::uint32_t codeStop =
      i + static_cast<std::uint32_t>(std::min<std::uint64_t>(codesIn(s.bitsHeld - s.bitPos, kWidth),
                                                             kWidthLimit - s.next + 1));
  std::uint32_t last = s.cursor;
  auto wordAt = [&] {
    const std::uint64_t at = bitBase + std::uint64_t{i} * kWidth;
    return loadWord(codes_ + (at >> 3)) >> (at & 7);
  };
  bool stopped = false;
  for (;;) {
    const std::uint32_t stop = std::min(codeStop, count);
    if (i >= stop) break;
    if (last < seeded) {
      // Seeded codes while the cursor is seeded: a row look-up and the new entry each.
      std::uint32_t row = last << 8;
      const std::uint32_t made = stamp + toNext;  // stamp | next: next is below 2^16
      auto take = [&](std::uint64_t word) {
        const auto code = static_cast<std::uint32_t>(word & kMask);
        if (code >= seeded) [[unlikely]]
          return false;
        const std::uint8_t b = byteOf[code];
        std::uint32_t& child = rows_[row | b];
        if (child >= stamp) [[unlikely]]
          return false;
        child = made + i;
        learned_[i + toNext] =
            small_entry::learnedEntry(0, 2, 0) + (std::uint64_t{i} - 1);  // origin i - 1
        text_[i] = b;
        row = code << 8;
        ++i;
        return true;
      };
      bool out = false;
      while (stop - i >= kPerWord) {
        const std::uint64_t word = wordAt();
        const std::uint32_t before = i;
        for (std::uint32_t j = 0; j < kPerWord; ++j) {
          if (!take(word >> (j * kWidth))) break;
        }
        if (i != before + kPerWord) {
          out = true;
          break;
        }
      }
      // Fewer codes than a word holds are left.
      if (!out && i < stop) {
        const std::uint64_t word = wordAt();
        for (std::uint32_t j = 0; j < kPerWord; ++j) {
          if (i == stop || !take(word >> (j * kWidth))) break;
        }
      }
      last = row >> 8;
      if (i == stop) break;
    }
    // Any other code that the cursor, on the last code, has no child for, one at a time.
    const auto code = static_cast<std::uint32_t>(wordAt() & kMask);
    const std::uint32_t next = i + toNext;
    std::uint32_t length = 1;
    if (code < seeded) {
      if (last < seeded) {
        stopped = true;  // the cursor has a child for its byte
        break;
      }
      text_[i] = byteOf[code];
    } else {
      // Faults and strings past the count are the general step's to report.
      if (code >= next) {
        stopped = true;
        break;
      }
      const std::uint64_t entry = learned_[code];
      length = small_entry::lengthOf(entry);
      if (length > count - i) {
        stopped = true;
        break;
      }
      copyString(i, small_entry::originOf(entry), length);
    }
    const std::uint8_t first = text_[i];
    std::uint32_t lastLength = 1;
    std::uint32_t sibling = 0;
    if (last < seeded) {
      std::uint32_t& child = rows_[last << 8 | first];
      if (child >= stamp) {
        stopped = true;
        break;
      }
      child = stamp | next;
    } else {
      std::uint64_t& parent = learned_[last];
      lastLength = small_entry::lengthOf(parent);
      sibling = small_entry::firstChildOf(parent);
      std::uint32_t child = sibling;
      while (child != 0 && lastByte_[child] != first)
        child = small_entry::nextSiblingOf(learned_[child]);
      if (child != 0) {
        stopped = true;
        break;
      }
      parent = (parent & ~(std::uint64_t{0xFFFF} << 32)) | std::uint64_t{next} << 32;
      lastByte_[next] = first;
    }
    learned_[next] = small_entry::learnedEntry(i - lastLength, lastLength + 1, sibling);
    last = code;
    toNext -= length - 1;
    bitBase -= std::uint64_t{length - 1} * kWidth;
    codeStop += length - 1;
    i += length;
  }
  const std::uint32_t next = i + toNext;
  if (next != s.next) {
    // Every code taken was the longest match: the cursor, on the code before it, had no
    // child for its first byte.
    s.lastCode = last;
    s.lastNext = next - 1;
    s.cursor = last;
    s.next = next;
    s.end = i;
    s.bitPos = bitBase + std::uint64_t{i} * kWidth;
    if (next > kWidthLimit) s.width = kWidth + 1;
  }
  // Goes on at the next width when the codes widened and more of them may follow.
  return !stopped && s.width != kWidth && i < count;
}

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_SMALL_PAYLOAD_RUN_H_
