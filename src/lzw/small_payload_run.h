// The small payload decoder's start of a decode and its run at one code width: the codes that
// leave the learning cursor on the last code's node with no child for the next byte, each
// making one entry. Defined here for the two files that build on them: decode() calls the run
// of each width out of line, and the verdict compiles the run of its first two widths into
// itself, so that where a decode stands stays in registers there.
#ifndef MRNX_LZW_SMALL_PAYLOAD_RUN_H_
#define MRNX_LZW_SMALL_PAYLOAD_RUN_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "lzw/code_words.h"
#include "lzw/small_learned_entry.h"
#include "lzw/small_payload_decoder.h"

namespace mrnx::lzw {

[[gnu::always_inline]] inline void SmallPayloadDecoder::start(State& s,
                                                              std::span<const std::uint8_t> codes,
                                                              std::uint16_t seedingMode,
                                                              std::uint32_t count,
                                                              std::size_t readableAfter) {
  // A new stamp forgets every row entry of the seeding's last payload; learned codes are
  // written whole when made, so they need none. A seeding's rows are set up when its stamps
  // run out, and first when it is first used, so that only the rows of seedings in use ever
  // take memory.
  std::uint32_t& stamp = stamps_[seedingMode];
  if (stamp == kLastStamp) {
    resetRows(seedingMode);
    stamp = 0;
  }
  stamp += kStampStep;
  // No decode reads more than kMaxCodeBytes: past them, the stream cannot end before the
  // count stops the codes or a fault does.
  const std::size_t held = std::min(codes.size(), kMaxCodeBytes);
  // A word load reads at most seven bytes past the last code byte.
  if (readableAfter >= 8) {
    s.in = codes.data();
  } else {
    copyShort(codes_, codes.data(), held);
    s.in = codes_;
  }
  const Seeding& seeding = seedings_[seedingMode];
  s.seeding = &seeding;
  s.rows = rows_[seedingMode];
  s.bitPos = 0;
  s.bitsHeld = std::uint64_t{held} * 8;
  s.width = seeding.width;
  s.next = seeding.count;
  s.end = 0;
  s.count = count;
  s.cursor = kNoNode;
  s.lastCode = kNoNode;
  s.lastNext = 0;
  s.stamp = stamp;
  // The first code, when it is seeded, only places the cursor; anything else takes the
  // general step.
  if (count == 0 || s.width > s.bitsHeld) return;
  const auto code = static_cast<std::uint32_t>(loadWord(s.in) & ((1u << s.width) - 1));
  if (code >= seeding.count) return;
  text_[0] = seeding.byteOf[code];
  s.cursor = code;
  s.lastCode = code;
  s.lastNext = seeding.count;
  s.end = 1;
  s.bitPos = s.width;
  // When every byte is seeded, the second code makes the entry that widens the codes after
  // it; taken here, it leaves the run the wider codes alone.
  if (s.next == 1u << s.width && count > 1 && std::uint64_t{2} * s.width <= s.bitsHeld) {
    const auto second =
        static_cast<std::uint32_t>(loadWord(s.in) >> s.width) & ((1u << s.width) - 1);
    text_[1] = seeding.byteOf[second];
    s.rows[code << 8 | second] = s.stamp | s.next;
    learned_[s.next] = small_entry::learnedEntry(0, 2, 0);
    s.lastNext = s.next++;
    s.cursor = second;
    s.lastCode = second;
    s.end = 2;
    s.bitPos = std::uint64_t{2} * s.width++;
  }
}

template <std::uint32_t kWidth>
[[gnu::noinline]] bool SmallPayloadDecoder::runPlainAt(State& s) {
  return runPlainInline<kWidth>(s);
}

template <std::uint32_t kWidth>
[[gnu::always_inline]] inline bool SmallPayloadDecoder::runPlainInline(State& s) {
  static_assert(kMaxCodes <= 1u << 11);
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kWidth) - 1;
  constexpr std::uint32_t kWidthLimit = 1u << kWidth;
  // A word loaded at the byte of a code's first bit holds at least 57 bits of codes.
  constexpr std::uint32_t kPerWord = 57 / kWidth;
  const std::uint32_t seeded = s.seeding->count;
  // The all-ones code ends a word's codes at the stop, so it must not be seeded: when every
  // code of this width is, the codes are left to the general step (decode takes the one code
  // of a seeding of every byte at its first width itself).
  if (seeded > kMask) return false;
  const std::uint8_t* const byteOf = s.seeding->byteOf;
  std::uint32_t* const rows = s.rows;
  const std::uint32_t stamp = s.stamp;
  const std::uint32_t count = s.count;
  // Positions in the text stand for the rest: the code whose string starts at byte i of the
  // text makes entry i + toNext and starts at bit bitBase + i * kWidth, while each code
  // spells one byte; a longer string moves both (unsigned sums, modulo 2^32 and 2^64). Each
  // code taken makes one entry: at this width up to the one that widens the codes after it,
  // and as far as the codes held go, which puts the last code at codeStop - 1.
  std::size_t i = s.end;  // never above count, so sums with it need no wrap-around
  std::uint32_t toNext = s.next - s.end;
  std::uint64_t bitBase = s.bitPos - i * kWidth;
  std::size_t codeStop = i + static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                 codesIn(s.bitsHeld - s.bitPos, kWidth), kWidthLimit - s.next + 1));
  std::uint32_t last = s.cursor;
  const std::uint8_t* const in = s.in;
  auto wordAt = [&]() __attribute__((always_inline)) {
    const std::uint64_t at = bitBase + i * kWidth;
    return loadWord(in + (at >> 3)) >> (at & 7);
  };
  bool stopped = false;
  for (;;) {
    const std::size_t stop = std::min<std::size_t>(codeStop, count);
    if (i >= stop) break;
    if (last < seeded) {
      // Seeded codes while the cursor is seeded: a row look-up and the new entry each.
      std::uint32_t* row = rows + (std::size_t{last} << 8);
      const std::uint32_t made = stamp + toNext;  // stamp | next: next is below 2^16
      while (i < stop) {
        std::uint64_t word = wordAt();
        // Past the stop, the word's codes read as the all-ones code, which is not seeded.
        const std::size_t left = stop - i;
        if (left < kPerWord) word |= ~std::uint64_t{0} << (left * kWidth);
        // Indices without wrap-around, so that each code's offset k folds into its addresses.
        const std::size_t entry = static_cast<std::uint32_t>(i + toNext);
        // The entries the word's codes make, written for every code of the word at once: those
        // past the codes taken are not made yet, and are written whole when they are. The last
        // word of a payload mostly holds few codes, and writes the first four entries alone.
        constexpr std::uint32_t kFew = 4;
        static_assert(kPerWord > kFew);
        auto enter = [&](std::uint32_t from, std::uint32_t to) __attribute__((always_inline)) {
          for (std::uint32_t k = from; k < to; ++k) {
            learned_[entry + k] = small_entry::learnedEntry(0, 2, 0) + (i + k - 1);  // origin i+k-1
          }
        };
        enter(0, kFew);
        if (left > kFew) enter(kFew, kPerWord);
        // The bytes of the codes taken, stored a word at a time after them: a store a byte
        // would cost more than the rest of the code's work.
        std::uint64_t bytes = 0;
        std::uint64_t bytesPastWord = 0;
        // The code at k of the word, at byte i + k: false when it ends the run.
        auto take = [&]<std::uint32_t k>() __attribute__((always_inline)) {
          const std::size_t code = word >> (k * kWidth) & kMask;
          // The row has an entry for every code below 256, always current unless seeded.
          if constexpr (kWidth > 8) {
            if (code > 0xFF) [[unlikely]]
              return false;
          }
          std::uint32_t& child = row[code];
          if (child >= stamp) [[unlikely]]
            return false;
          child = static_cast<std::uint32_t>(made + i + k);
          if constexpr (k < 8) {
            bytes |= std::uint64_t{byteOf[code]} << (8 * k);
          } else {
            bytesPastWord |= std::uint64_t{byteOf[code]} << (8 * (k - 8));
          }
          row = rows + (code << 8);
          return true;
        };
        std::uint32_t taken = kPerWord;
        [&]<std::uint32_t... k>(std::integer_sequence<std::uint32_t, k...>)
            __attribute__((always_inline)) {
          ((take.template operator()<k>() || (taken = k, false)) && ...);
        }
        (std::make_integer_sequence<std::uint32_t, kPerWord>{});
        // The bytes past those taken land in text still to be decoded, or in the slack.
        storeWord(text_ + i, bytes);
        if constexpr (kPerWord > 8) storeWord(text_ + i + 8, bytesPastWord);
        i += taken;
        if (taken != kPerWord) break;
      }
      last = static_cast<std::uint32_t>((row - rows) >> 8);
      if (i == stop) break;
    }
    // Any other code that the cursor, on the last code, has no child for, one at a time.
    const auto code = static_cast<std::uint32_t>(wordAt() & kMask);
    const auto next = static_cast<std::uint32_t>(i + toNext);
    std::uint32_t length = 1;
    std::uint8_t first;
    std::uint32_t firstCode = code;  // the seeded code of the string's first byte
    if (code < seeded) {
      if (last < seeded) {
        stopped = true;  // the cursor has a child for its byte
        break;
      }
      first = byteOf[code];
      text_[i] = first;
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
      const std::uint32_t origin = small_entry::originOf(entry);
      // The first byte is read where the string first stands, not from its copy: the copy's
      // word is read from bytes written one at a time, which holds its load up.
      first = text_[origin];
      firstCode = s.seeding->topLevel[first];
      copyString(static_cast<std::uint32_t>(i), origin, length);
    }
    std::uint32_t lastLength = 1;
    std::uint32_t sibling = 0;
    if (last < seeded) {
      std::uint32_t& child = rows[last << 8 | firstCode];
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
    learned_[next] = small_entry::learnedEntry(static_cast<std::uint32_t>(i) - lastLength,
                                               lastLength + 1, sibling);
    last = code;
    toNext -= length - 1;
    bitBase -= std::uint64_t{length - 1} * kWidth;
    codeStop += length - 1;
    i += length;
  }
  const auto next = static_cast<std::uint32_t>(i + toNext);
  if (next != s.next) {
    // Every code taken was the longest match: the cursor, on the code before it, had no
    // child for its first byte.
    s.lastCode = last;
    s.lastNext = next - 1;
    s.cursor = last;
    s.next = next;
    s.end = static_cast<std::uint32_t>(i);
    s.bitPos = bitBase + i * kWidth;
    if (next > kWidthLimit) s.width = kWidth + 1;
  }
  // Goes on at the next width when the codes widened and more of them may follow.
  return !stopped && s.width != kWidth && i < count;
}

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_SMALL_PAYLOAD_RUN_H_
