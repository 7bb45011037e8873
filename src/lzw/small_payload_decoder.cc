// The small-payload decoder, step for step the engine's whole-stream decode: a code of the
// width in force, least significant bit first, taken from a word load; its string copied from
// where it first stood in the text; then the learning cursor walks that string as the
// encoder's did, so both dictionaries give the same codes at the same points. Most codes of a
// short payload find the cursor on the last code's node with no child for their first byte,
// so learning makes one entry: a run takes those at each width, the seeded ones after a
// seeded code a word of codes at a time, at the cost of a row look-up and the new entry each.
#include "lzw/small_payload_decoder.h"

#include <algorithm>
#include <cstring>

#include "lzw/char_class.h"
#include "lzw/code_words.h"
#include "lzw/small_learned_entry.h"
#include "lzw/small_payload_run.h"

namespace mrnx::lzw {
namespace {

constexpr std::uint32_t kAlwaysCurrent = 0xFFFFFFFFu;

using small_entry::firstChildOf;
using small_entry::learnedEntry;
using small_entry::lengthOf;
using small_entry::nextSiblingOf;
using small_entry::originOf;

}  // namespace

SmallPayloadDecoder::SmallPayloadDecoder() {
  // The seeded dictionaries' rule, read off the class table: the root is code 0, then each
  // byte of the mode's class in ascending order. Nothing here asks the heap for memory.
  for (int mode = 0; mode < 4; ++mode) {
    Seeding& s = seedings_[mode];
    const std::uint8_t classBit = classBitForMode(static_cast<std::uint16_t>(mode));
    std::memset(s.byteOf, 0, sizeof s.byteOf);
    std::fill(std::begin(s.topLevel), std::end(s.topLevel), kNoNode);
    s.topLevel[0] = 0;
    s.count = 1;
    s.width = 0;
    for (int b = 1; b < 256; ++b) {
      if ((charClass[b] & classBit) == 0) continue;
      s.byteOf[s.count] = static_cast<std::uint8_t>(b);
      s.topLevel[b] = static_cast<std::uint16_t>(s.count);
      if (s.count >= powersOfTwo[s.width]) ++s.width;
      ++s.count;
    }
  }
  std::memset(learned_, 0, sizeof learned_);
  std::memset(lastByte_, 0, sizeof lastByte_);
  std::memset(codes_, 0, sizeof codes_);
  std::memset(text_, 0, sizeof text_);
  std::fill(std::begin(stamps_), std::end(stamps_), kLastStamp);
}

void SmallPayloadDecoder::resetRows(std::uint16_t mode) {
  // Only the seeded parents' rows are touched, so the rest never takes memory.
  const std::uint32_t seeded = seedings_[mode].count;
  std::uint32_t* const rows = rows_[mode];
  std::memset(rows, 0, std::size_t{seeded} * 256 * sizeof *rows);
  for (std::uint32_t parent = 0; parent < seeded; ++parent) {
    std::fill(rows + (parent << 8) + seeded, rows + ((parent + 1) << 8), kAlwaysCurrent);
  }
}

inline void SmallPayloadDecoder::runPlain(State& s) {
  // A run that widens the codes goes on at the next width. Plain tests in width order, not a
  // jump table: a payload whose codes widen would send one indirect jump to a different
  // place each time, mostly mispredicted from payload to payload.
  for (bool more = true; more;) {
    if (s.width <= 6) {
      more = runPlainAt<6>(s);
    } else if (s.width == 7) {
      more = runPlainAt<7>(s);
    } else if (s.width == 8) {
      more = runPlainAt<8>(s);
    } else if (s.width == 9) {
      more = runPlainAt<9>(s);
    } else if (s.width == 10) {
      more = runPlainAt<10>(s);
    } else {
      more = runPlainAt<11>(s);
    }
  }
}

DecodeRun SmallPayloadDecoder::decode(std::span<const std::uint8_t> codes, std::uint16_t mode,
                                      std::uint32_t count) {
  State s;
  start(s, codes, mode <= 3 ? mode : 0, count, 0);
  longestMatches_ = true;
  DecodeRun run;
  while (s.end < count) {
    // The run takes codes while the cursor stands on the last code; step the others.
    if (s.cursor == s.lastCode && s.cursor != kNoNode) runPlain(s);
    if (s.end == count || !step(s, &run)) break;
  }

  end_ = s.end;
  // The reader takes a byte only when a code needs its bits.
  if (run.streamEnded) {
    run.readPos = codes.size();
  } else {
    run.readPos = (s.bitPos + 7) >> 3;
    const auto spare = static_cast<std::uint32_t>(run.readPos * 8 - s.bitPos);
    if (spare > 0) run.spareBits = s.in[run.readPos - 1] >> (8 - spare);
  }
  return run;
}

bool SmallPayloadDecoder::step(State& s, DecodeRun* run) {
  const std::uint64_t at = s.bitPos;
  if (at + s.width > s.bitsHeld) {
    run->streamEnded = true;
    return false;
  }
  const auto code = static_cast<std::uint32_t>((loadWord(s.in + (at >> 3)) >> (at & 7)) &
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
    copyString(position, originOf(entry), length);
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
    s.rows[parent << 8 | s.seeding->topLevel[b]] = s.stamp | made;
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
    const std::uint32_t entry = s.rows[parent << 8 | s.seeding->topLevel[b]];
    return entry >= s.stamp ? entry & 0xFFFF : 0;
  }
  std::uint32_t child = firstChildOf(learned_[parent]);
  while (child != 0 && lastByte_[child] != b) child = nextSiblingOf(learned_[child]);
  return child;
}

}  // namespace mrnx::lzw
