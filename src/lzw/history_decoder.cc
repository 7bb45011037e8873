// CompressionEngine::appendCodes: decoding a whole code stream into a buffer that holds
// everything decoded so far. Every learned entry is some earlier stretch of that buffer, so
// its string is copied from there in one go rather than spelled from its node up through its
// parents, and deep paths are walked eight levels per step by comparing the history bytes.
// As in the encoder's loop, the state that changes as it goes is held in locals.
#include <algorithm>
#include <cstring>

#include "lzw/code_bits.h"
#include "lzw/compression_engine.h"
#include "lzw/seeded_dictionary.h"

namespace mrnx::lzw {
namespace {

// A node at least this many levels deep is also reachable from its ancestor that many levels
// up in one step, once the bytes between them have been compared.
constexpr std::uint32_t kJump = 8;

}  // namespace

void CompressionEngine::prepareHistory() {
  if (historyCapacity_ < nodeCapacity_) {
    history_ = std::make_unique_for_overwrite<Spelling[]>(nodeCapacity_);
    historyCapacity_ = nodeCapacity_;
    historyTop_ = 0;
  }
  // The seeded top-level nodes: single bytes, spelled from the node itself.
  const std::size_t topCount = seed_->nodes.size();
  if (historyTop_ != topCount) {
    std::fill(history_.get(), history_.get() + topCount, Spelling{0, 1, kNoNode});
    historyTop_ = topCount;
  } else if (jumpsSet_) {
    for (std::size_t k = 0; k < topCount; ++k) history_[k].jump = kNoNode;
  }
  jumpsSet_ = false;
}

void CompressionEngine::noteJump(std::uint16_t made) {
  // The ancestor kJump levels up gets its first such descendant as its jump.
  std::uint16_t ancestor = made;
  for (std::uint32_t k = 0; k < kJump; ++k) ancestor = nodes_[ancestor].parent;
  if (history_[ancestor].jump == kNoNode) {
    history_[ancestor].jump = made;
    jumpsSet_ = true;
  }
}

CompressionEngine::StreamRun CompressionEngine::appendCodes(std::span<const std::uint8_t> codes,
                                                            std::vector<std::uint8_t>* out) {
  prepareHistory();
  const std::size_t base = out->size();
  CompNode* nodes = nodes_.get();
  std::uint32_t* hints = children_.hints();
  Spelling* spelling = history_.get();
  const std::uint16_t* const top = topLevel_;
  std::uint32_t next = nextCode_;
  std::uint32_t width = codeWidth_;
  std::uint32_t widthLimit = 1u << width;
  std::uint32_t remaining = remaining_;
  std::uint16_t cursor = learnCursor_;
  CodeReader reader{codes};
  std::size_t end = base;  // the decoded bytes end here; out holds room beyond
  StreamRun run;

  auto childOf = [&](std::uint16_t parent, std::uint8_t b) {
    return children_.findWith(hints, parent, b);
  };
  // giveCode on the locals; notes where the new entry's string lies: an entry made at byte
  // `at` of the history is the cursor's string followed by that byte, so it ends there.
  auto giveAt = [&](std::uint16_t parent, std::uint8_t b, std::uint32_t at) {
    if (next == nodeCapacity_) {
      nextCode_ = static_cast<std::uint16_t>(next);
      growNodes();
      nodes = nodes_.get();
      hints = children_.hints();
      spelling = history_.get();
    }
    const auto made = static_cast<std::uint16_t>(next);
    nodes[made] = CompNode{parent, made, b};
    children_.addWith(hints, parent, b, made);
    ++next;
    if (made >= widthLimit) {
      ++width;
      widthLimit <<= 1;
    }
    const std::uint16_t parentDepth = spelling[parent].depth;
    spelling[made] =
        Spelling{at - parentDepth, static_cast<std::uint16_t>(parentDepth + 1), kNoNode};
    if (parentDepth >= kJump) noteJump(made);
  };

  while (remaining > 0) {
    // One code of the width in force.
    run.codeStart = reader.readPos;
    std::uint32_t code;
    if (!reader.take(width, &code)) {
      run.streamEnded = true;
      break;
    }
    if (code >= next) {
      run.fault = DecodeFault::kUnknownCode;
      break;
    }
    const std::uint32_t length = spelling[code].depth;
    if (length > remaining) {
      run.fault = DecodeFault::kPastCount;
      break;
    }

    // Its string, copied from where it first appeared.
    if (end + length > out->size()) {
      // Room doubles with what was decoded, never past the count.
      const std::size_t produced = end - base;
      out->resize(base + std::max<std::size_t>(
                             produced + length,
                             std::min<std::size_t>(produced * 2 + 4096, produced + remaining)));
    }
    std::uint8_t* const history = out->data() + base;
    std::uint8_t* const text = out->data() + end;
    const auto position = static_cast<std::uint32_t>(end - base);
    if (length == 1) {
      text[0] = nodes[code].byteValue;
    } else if (length <= 16) {
      const std::uint8_t* from = history + spelling[code].origin;
      for (std::uint32_t k = 0; k < length; ++k) text[k] = from[k];
    } else {
      std::memcpy(text, history + spelling[code].origin, length);
    }
    end += length;
    remaining -= length;

    // Then it is learned.
    if (cursor == kNoNode) {
      cursor = static_cast<std::uint16_t>(code);
      continue;
    }
    // When the cursor cannot take the string's first byte, learning adds that one entry and
    // the walk ends on the decoded node itself, as in the encoder.
    const bool atOnce = childOf(cursor, text[0]) == kNoNode;
    for (std::uint32_t j = 0; j < length; ++j) {
      if (!atOnce && cursor != kNoNode) {
        // Down kJump levels at once while the next bytes spell the path to the cursor's
        // recorded descendant; then down first children in a tight loop.
        while (j + kJump <= length && spelling[cursor].jump != kNoNode) {
          const std::uint16_t target = spelling[cursor].jump;
          const Spelling& t = spelling[target];
          const std::uint8_t* path = history + t.origin + t.depth - kJump;
          if (std::memcmp(path, text + j, kJump) != 0) break;
          cursor = target;
          j += kJump;
        }
        while (j < length && ChildIndex::firstChildIs(hints[cursor], text[j])) {
          cursor = static_cast<std::uint16_t>(hints[cursor]);
          ++j;
        }
        if (j == length) break;
        const std::uint16_t child = childOf(cursor, text[j]);
        if (child != kNoNode) {
          cursor = child;
          continue;
        }
      }
      const std::uint8_t b = text[j];
      if (cursor != kNoNode && next < kDictionaryFull) giveAt(cursor, b, position + j);
      if (atOnce) {
        cursor = static_cast<std::uint16_t>(code);
        break;
      }
      cursor = top[b];
    }
  }

  out->resize(end);
  run.readPos = reader.readPos;
  run.spareBits = static_cast<std::uint32_t>(reader.bits);
  nextCode_ = static_cast<std::uint16_t>(next);
  codeWidth_ = static_cast<std::uint16_t>(width);
  learnCursor_ = cursor;
  remaining_ = remaining;
  if (run.fault != DecodeFault::kNone) {
    status_ = kStatusFault;
    decodeFault_ = run.fault;
    remaining_ = 0;
  }
  return run;
}

}  // namespace mrnx::lzw
