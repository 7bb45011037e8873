// CompressionEngine::encodeExact, the encoder's loop while no byte was rejected. Everything it
// changes as it goes (the next code, the width, the bit accumulator, the staged bytes, where
// the pool and the hints are) is held in locals and written back once, at the end, so that a
// byte costs a few lookups and no reloads.
#include "lzw/code_bits.h"
#include "lzw/compression_engine.h"

namespace mrnx::lzw {

std::size_t CompressionEngine::encodeExact(const std::uint8_t* bytes, std::size_t count) {
  CompNode* nodes = nodes_.get();
  std::uint32_t* hints = children_.hints();
  const std::uint16_t* const top = topLevel_;
  std::uint32_t next = nextCode_;
  CodeWriter codes{staged_ + stagedCount_, bitBuffer_, bitCount_, codeWidth_};
  std::uint32_t widthLimit = 1u << codes.width;  // the first code that needs one bit more
  // Room for a code's bytes, and for the whole bytes left at the end, stays behind this.
  std::uint8_t* const outLimit = staged_ + kStaged - 8;

  auto childOf = [&](std::uint16_t parent, std::uint8_t b) {
    return children_.findWith(hints, parent, b);
  };
  // giveCode on the locals.
  auto give = [&](std::uint16_t parent, std::uint8_t b) {
    if (next == nodeCapacity_) {
      nextCode_ = static_cast<std::uint16_t>(next);
      growNodes();
      nodes = nodes_.get();
      hints = children_.hints();
    }
    const auto code = static_cast<std::uint16_t>(next);
    nodes[code] = CompNode{parent, code, b};
    children_.addWith(hints, parent, b, code);
    ++next;
    if (code >= widthLimit) {
      ++codes.width;
      widthLimit <<= 1;
    }
  };
  // learnStep and learnSteps on the locals.
  auto step = [&](std::uint16_t cursor, std::uint8_t b) {
    if (cursor != kNoNode) {
      const std::uint16_t child = childOf(cursor, b);
      if (child != kNoNode) return child;
      if (next < kDictionaryFull) give(cursor, b);
    }
    return top[b];
  };
  auto steps = [&](std::uint16_t cursor, const std::uint8_t* from, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) cursor = step(cursor, from[k]);
    return cursor;
  };
  // putCodeValue on the locals: the accumulator gives its bytes four at a time. A node's code
  // is never above the highest code given, so it always fits the width.
  auto emit = [&](std::uint16_t code) {
    codes.put(code);
    if (codes.out > outLimit) {
      stagedCount_ = static_cast<std::size_t>(codes.out - staged_);
      flushCodes();
      codes.out = staged_;
    }
  };

  // While no byte was rejected, pending plus bytes[start, i) is exactly the string of the
  // current match, so a match's bytes are learned straight from the input. Learning the
  // previous match, bytes[learnPos, learnEnd), is spread over the steps of the current
  // match's walk: two independent chains of lookups that the processor overlaps. The walk
  // only ever follows entries that exist, which learning cannot take back; before a failed
  // lookup counts, the learning is completed, since it may add exactly that entry.
  std::uint16_t cur = current_;
  std::uint16_t cursor = learnCursor_;
  std::size_t pendingHeld = pendingCount_;
  std::size_t start = 0;
  std::size_t learnPos = 0;
  std::size_t learnEnd = 0;
  std::size_t i = 0;
  // The first byte of the current match.
  std::uint8_t first = pendingHeld > 0 ? pending_[0] : 0;
  if (cur == kNoNode && count > 0) {
    // Only before the first byte fed: the first match starts at that byte's top-level node.
    first = bytes[0];
    cur = top[first];
    if (cur != kNoNode) i = 1;
  }
  while (i < count && cur != kNoNode) {
    std::uint8_t b = bytes[i];
    std::uint16_t child;
    if (learnPos == learnEnd) {
      // Nothing left to learn: down first children while they spell the input, then the
      // other children, or the match ends.
      std::uint32_t hint = hints[cur];
      if (ChildIndex::firstChildIs(hint, b)) {
        do {
          cur = static_cast<std::uint16_t>(hint);
          if (++i == count) break;
          b = bytes[i];
          hint = hints[cur];
        } while (ChildIndex::firstChildIs(hint, b));
        if (i == count) break;
      }
      child = ChildIndex::hasLaterChildren(hint) ? children_.findLater(cur, b) : kNoNode;
    } else {
      if (cursor != kNoNode) {
        // Both walks down first children, as in a run of one byte or a long repeated phrase.
        while (learnPos < learnEnd) {
          const std::uint32_t hint = hints[cur];
          const std::uint32_t learnHint = hints[cursor];
          if (!ChildIndex::firstChildIs(hint, b) ||
              !ChildIndex::firstChildIs(learnHint, bytes[learnPos])) {
            break;
          }
          cur = static_cast<std::uint16_t>(hint);
          cursor = static_cast<std::uint16_t>(learnHint);
          ++learnPos;
          if (++i == count) break;
          b = bytes[i];
        }
        if (i == count) break;
        if (learnPos == learnEnd) continue;  // the walk goes on alone
      }
      child = childOf(cur, b);
      if (child == kNoNode) {
        cursor = steps(cursor, bytes + learnPos, learnEnd - learnPos);
        learnPos = learnEnd;
        child = childOf(cur, b);
      } else {
        cursor = step(cursor, bytes[learnPos++]);
      }
    }
    if (child != kNoNode) {
      cur = child;
      ++i;
      continue;
    }
    // The match ends: its code goes out, then its bytes are learned, so the entry formed
    // with b appears one match later than in textbook LZW and is never used early.
    emit(cur);
    // When the cursor cannot take the match's first byte, learning adds that one entry and
    // restarts at the first byte; the rest of the match then only walks down the existing
    // path to the match's node. From no cursor at all the walk also ends there.
    if (cursor == kNoNode || childOf(cursor, first) == kNoNode) {
      if (cursor != kNoNode && next < kDictionaryFull) give(cursor, first);
      cursor = cur;
    } else if (pendingHeld > 0) {
      cursor = steps(cursor, pending_.get(), pendingHeld);
      cursor = steps(cursor, bytes + start, i - start);
    } else {
      learnPos = start;
      learnEnd = i;
    }
    pendingHeld = 0;
    start = i;
    first = b;
    cur = top[b];
    if (cur == kNoNode) break;
    ++i;
  }
  learnCursor_ = steps(cursor, bytes + learnPos, learnEnd - learnPos);
  current_ = cur;

  // Whole bytes go to the staging area; fewer than 8 bits stay between calls.
  codes.putWholeBytes();
  stagedCount_ = static_cast<std::size_t>(codes.out - staged_);
  nextCode_ = static_cast<std::uint16_t>(next);
  codeWidth_ = static_cast<std::uint16_t>(codes.width);
  bitBuffer_ = static_cast<std::uint32_t>(codes.bits);
  bitCount_ = static_cast<std::uint16_t>(codes.held);
  pendingCount_ = pendingHeld;

  // Keep the open match, and a rejected byte behind it, for the next call.
  const std::size_t end = i < count ? i + 1 : count;
  appendPending(bytes + start, end - start);
  if (i < count) status_ = kStatusFault;
  return end;
}

}  // namespace mrnx::lzw
