// The small-payload decoder, step for step the engine's whole-stream decode: a code of the
// width in force, least significant bit first, taken from a word load; its string copied from
// where it first stood in the text; then the learning cursor walks that string as the
// encoder's did, so both dictionaries give the same codes at the same points. Most steps of a
// short payload read a seeded code while the cursor stands on a seeded node that has no child
// for its byte: those cost a row look-up and the new entry.
#include "lzw/small_payload_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "lzw/kept_objects.h"
#include "lzw/seeded_dictionary.h"

namespace mrnx::lzw {
namespace {

constexpr std::uint32_t kStampStep = 1u << 16;
constexpr std::uint32_t kLastStamp = 0xFFFFu << 16;

// The eight bytes at p, the first in the lowest place.
std::uint64_t loadWord(const std::uint8_t* p) {
  std::uint64_t word;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, sizeof word);
  } else {
    word = 0;
    for (int k = 7; k >= 0; --k) word = word << 8 | p[k];
  }
  return word;
}

// Copies n bytes a word at a time, the last word ending with the last byte: a copy of a few
// dozen bytes costs a few moves instead of a string instruction's start.
void copyShort(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    return;
  }
  for (std::size_t i = 0; i + 8 < n; i += 8) std::memcpy(to + i, from + i, 8);
  std::memcpy(to + n - 8, from + n - 8, 8);
}

// A learned code's fields.
std::uint32_t originOf(std::uint64_t entry) { return entry & 0xFFFF; }
std::uint32_t lengthOf(std::uint64_t entry) { return (entry >> 16) & 0xFFFF; }
std::uint32_t firstChildOf(std::uint64_t entry) { return (entry >> 32) & 0xFFFF; }
std::uint32_t nextSiblingOf(std::uint64_t entry) { return static_cast<std::uint32_t>(entry >> 48); }
// How many codes of `width` bits `bits` bits hold: a multiplication by the reciprocal,
// exact for every count of bits a small payload has.
std::uint64_t codesIn(std::uint64_t bits, std::uint32_t width) {
  static constexpr auto kReciprocals = [] {
    std::array<std::uint64_t, 17> r{};
    for (std::uint64_t w = 1; w <= 16; ++w) r[w] = ((std::uint64_t{1} << 32) + w - 1) / w;
    return r;
  }();
  return bits * kReciprocals[width] >> 32;
}

std::uint64_t learnedEntry(std::uint32_t origin, std::uint32_t length, std::uint32_t sibling) {
  return origin | std::uint64_t{length} << 16 | std::uint64_t{sibling} << 48;
}

}  // namespace

SmallPayloadDecoder::SmallPayloadDecoder() {
  for (int mode = 0; mode < 4; ++mode) {
    const SeededDictionary& seed = seededDictionary(static_cast<std::uint16_t>(mode));
    Seeding& s = seedings_[mode];
    s.count = static_cast<std::uint32_t>(seed.nodes.size());
    s.width = seed.codeWidth;
    std::memset(s.byteOf, 0, sizeof s.byteOf);
    for (const CompNode& node : seed.nodes) s.byteOf[node.code] = node.byteValue;
    std::memcpy(s.topLevel, seed.topLevel, sizeof s.topLevel);
    s.identity = s.count == 256;
    for (std::uint32_t code = 0; code < s.count; ++code) s.identity &= s.byteOf[code] == code;
  }
  std::memset(learned_, 0, sizeof learned_);
  std::memset(lastByte_, 0, sizeof lastByte_);
  std::memset(codes_, 0, sizeof codes_);
  std::memset(text_, 0, sizeof text_);
  std::memset(rows_, 0, sizeof rows_);
}

DecodeRun SmallPayloadDecoder::decode(std::span<const std::uint8_t> codes, std::uint16_t mode,
                                      std::uint32_t count) {
  // A new stamp forgets every row entry of the last payload; learned codes are written whole
  // when made, so they need none.
  if (stamp_ == kLastStamp) {
    std::memset(rows_, 0, sizeof rows_);
    stamp_ = 0;
  }
  stamp_ += kStampStep;
  // No decode reads more than kMaxCodeBytes: past them, the stream cannot end before the
  // count stops the codes or a fault does.
  const std::size_t held = std::min(codes.size(), kMaxCodeBytes);
  copyShort(codes_, codes.data(), held);
  const Seeding& seeding = seedings_[mode <= 3 ? mode : 0];
  State s;
  s.seeding = &seeding;
  s.bitPos = 0;
  s.bitsHeld = std::uint64_t{held} * 8;
  s.width = seeding.width;
  s.next = seeding.count;
  s.end = 0;
  s.count = count;
  s.cursor = kNoNode;
  s.lastCode = kNoNode;
  s.lastNext = 0;
  longestMatches_ = true;
  s.stamp = stamp_;
  DecodeRun run;
  // The first code, when it is seeded, only places the cursor; anything else takes the
  // general step.
  if (count > 0 && s.width <= s.bitsHeld) {
    const auto code = static_cast<std::uint32_t>(loadWord(codes_) & ((1u << s.width) - 1));
    if (code < seeding.count) {
      text_[0] = seeding.byteOf[code];
      s.cursor = code;
      s.lastCode = code;
      s.lastNext = seeding.count;
      s.end = 1;
      s.bitPos = s.width;
    }
  }
  while (s.end < count) {
    // The seeded run learns each code's byte where it checks the last code's children: with
    // the cursor on the last code.
    if (s.cursor < seeding.count && s.cursor == s.lastCode) {
      if (seeding.identity) {
        runSeeded<true>(s);
      } else {
        runSeeded<false>(s);
      }
    }
    if (s.end == count || !step(s, &run)) break;
  }

  end_ = s.end;
  // The reader takes a byte only when a code needs its bits.
  if (run.streamEnded) {
    run.readPos = codes.size();
  } else {
    run.readPos = (s.bitPos + 7) >> 3;
    const auto spare = static_cast<std::uint32_t>(run.readPos * 8 - s.bitPos);
    if (spare > 0) run.spareBits = codes_[run.readPos - 1] >> (8 - spare);
  }
  return run;
}

template <bool kIdentity>
void SmallPayloadDecoder::runSeeded(State& s) {
  const std::uint32_t seeded = kIdentity ? 256 : s.seeding->count;
  const std::uint8_t* const byteOf = s.seeding->byteOf;
  const std::uint32_t stamp = s.stamp;
  std::uint32_t width = s.width;
  std::uint64_t mask = 0;
  std::uint64_t bitPos = s.bitPos;
  std::uint32_t next = s.next;
  std::uint32_t end = s.end;
  std::uint32_t cursor = s.cursor;
  // Takes the code in the low bits of `word`; false, having taken nothing, at a code that
  // is not for this loop.
  auto take = [&](std::uint64_t word) {
    const auto code = static_cast<std::uint32_t>(word & mask);
    if (code >= seeded) [[unlikely]]
      return false;
    const std::uint8_t b = kIdentity ? static_cast<std::uint8_t>(code) : byteOf[code];
    std::uint32_t& entry = rows_[cursor << 8 | b];
    if (entry >= stamp) [[unlikely]]
      return false;
    entry = stamp | next;
    learned_[next] = learnedEntry(end - 1, 2, 0);
    text_[end] = b;
    ++next;
    ++end;
    cursor = code;
    bitPos += width;
    return true;
  };
  for (bool stopped = false; !stopped;) {
    const std::uint32_t widthLimit = 1u << width;
    mask = widthLimit - 1;
    // Each code taken here makes one entry, up to the one that widens the codes after it.
    std::uint64_t n = std::min<std::uint64_t>(
        {s.count - end, codesIn(s.bitsHeld - bitPos, width), widthLimit - next + 1});
    if (n == 0) break;
    // A word holds at least 57 bits of codes from bitPos on: four codes of at most 14 bits.
    for (; n >= 4; n -= 4) {
      std::uint64_t word = loadWord(codes_ + (bitPos >> 3)) >> (bitPos & 7);
      if (!take(word) || !take(word >>= width) || !take(word >>= width) || !take(word >> width)) {
        stopped = true;
        break;
      }
    }
    for (; n > 0 && !stopped; --n) {
      stopped = !take(loadWord(codes_ + (bitPos >> 3)) >> (bitPos & 7));
    }
    if (next > widthLimit) ++width;  // the last code made was widthLimit
  }
  // A code taken here was the longest match: the last code, the cursor, had no child for
  // its byte.
  if (next != s.next) {
    s.lastCode = cursor;
    s.lastNext = next - 1;
  }
  s.bitPos = bitPos;
  s.next = next;
  s.end = end;
  s.cursor = cursor;
  s.width = width;
}

bool SmallPayloadDecoder::step(State& s, DecodeRun* run) {
  const std::uint64_t at = s.bitPos;
  if (at + s.width > s.bitsHeld) {
    run->streamEnded = true;
    return false;
  }
  const auto code = static_cast<std::uint32_t>((loadWord(codes_ + (at >> 3)) >> (at & 7)) &
                                               ((std::uint64_t{1} << s.width) - 1));
  s.bitPos = at + s.width;
  const std::uint32_t position = s.end;
  std::uint32_t length = 1;
  if (code < s.seeding->count) {
    text_[position] = s.seeding->byteOf[code];
  } else {
    if (code >= s.next) {
      run->fault = DecodeFault::kUnknownCode;
      run->codeStart = (at + 7) >> 3;
      return false;
    }
    const std::uint64_t entry = learned_[code];
    length = lengthOf(entry);
    if (length > s.count - position) {
      run->fault = DecodeFault::kPastCount;
      run->codeStart = (at + 7) >> 3;
      return false;
    }
    // An earlier stretch of the text, copied a word at a time: the words read past the
    // string and written past its copy land in the slack or in text still to be decoded.
    const std::uint8_t* from = text_ + originOf(entry);
    for (std::uint32_t k = 0; k < length; k += 8) std::memcpy(text_ + position + k, from + k, 8);
  }
  s.end = position + length;

  // The first code only places the cursor.
  const std::uint8_t first = text_[position];
  if (s.cursor == kNoNode) {
    s.cursor = code;
    s.lastCode = code;
    s.lastNext = s.next;
    return true;
  }
  // The last code was the longest match unless it had a child for this string's first byte
  // before its own bytes were learned; mostly the cursor stands on it.
  const std::uint32_t child = childOf(s, s.cursor, first);
  const std::uint32_t longer = s.lastCode == s.cursor ? child : childOf(s, s.lastCode, first);
  if (longer != 0 && longer < s.lastNext) longestMatches_ = false;
  s.lastCode = code;
  s.lastNext = s.next;

  // Then it is learned.
  if (child == 0) {
    // The cursor cannot take the first byte: that one entry is made, and the walk then only
    // goes down the decoded string's own path to its node.
    give(s, s.cursor, first, position);
    s.cursor = code;
    return true;
  }
  s.cursor = child;
  for (std::uint32_t j = position + 1; j < s.end; ++j) {
    const std::uint8_t b = text_[j];
    if (const std::uint32_t later = childOf(s, s.cursor, b); later != 0) {
      s.cursor = later;
    } else {
      give(s, s.cursor, b, j);
      s.cursor = s.seeding->topLevel[b];
    }
  }
  return true;
}

void SmallPayloadDecoder::give(State& s, std::uint32_t parent, std::uint8_t b, std::uint32_t at) {
  const std::uint32_t made = s.next++;
  std::uint32_t parentLength = 1;
  std::uint32_t sibling = 0;
  if (parent < s.seeding->count) {
    rows_[parent << 8 | b] = s.stamp | made;
  } else {
    std::uint64_t& p = learned_[parent];
    parentLength = lengthOf(p);
    sibling = firstChildOf(p);
    p = (p & ~(std::uint64_t{0xFFFF} << 32)) | std::uint64_t{made} << 32;
    lastByte_[made] = b;
  }
  learned_[made] = learnedEntry(at - parentLength, parentLength + 1, sibling);
  if (made >= 1u << s.width) ++s.width;
}

std::uint32_t SmallPayloadDecoder::childOf(const State& s, std::uint32_t parent,
                                           std::uint8_t b) const {
  if (parent < s.seeding->count) {
    const std::uint32_t entry = rows_[parent << 8 | b];
    return entry >= s.stamp ? entry & 0xFFFF : 0;
  }
  std::uint32_t child = firstChildOf(learned_[parent]);
  while (child != 0 && lastByte_[child] != b) child = nextSiblingOf(learned_[child]);
  return child;
}

namespace {

KeptObjects<SmallPayloadDecoder>& kept() {
  static KeptObjects<SmallPayloadDecoder> decoders;
  return decoders;
}

}  // namespace

void SmallDecoderLease::take() {
  decoder_ = kept().take();
  if (decoder_ == nullptr) decoder_ = std::make_unique<SmallPayloadDecoder>();
}

SmallDecoderLease::~SmallDecoderLease() {
  if (decoder_ != nullptr) kept().give(std::move(decoder_));
}

}  // namespace mrnx::lzw
