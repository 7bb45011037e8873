// The dictionary half of CompressionEngine: seeding (a copy of the mode's seeded dictionary),
// the growth rule, finding nodes by code and by (node, byte), and the pending buffer.
// Encoding and decoding are in engine_coding.cc.
#include "lzw/compression_engine.h"

#include <algorithm>
#include <cstring>

#include "lzw/char_class.h"
#include "lzw/seeded_dictionary.h"

namespace mrnx::lzw {
namespace {

constexpr std::size_t kInitialPending = 256;
// Room for this many learned nodes is made with the seeded ones.
constexpr std::size_t kInitialGrowth = 256;

}  // namespace

CompressionEngine::CompressionEngine(std::uint16_t mode) { reset(mode); }

CompressionEngine::~CompressionEngine() { freeStorage(); }

void CompressionEngine::freeStorage() {
  // The pool releases every node at once; no node owns another.
  std::vector<CompNode>().swap(nodes_);
  std::vector<std::uint16_t>().swap(depth_);
  std::vector<std::uint32_t>().swap(origin_);
  std::vector<std::uint16_t>().swap(jump_);
  pending_.reset();
  pendingCapacity_ = 0;
  pendingCount_ = 0;
}

void CompressionEngine::reset(std::uint16_t mode) {
  // The storage of an earlier dictionary is kept for the new one; only its content goes.
  status_ = kStatusOk;
  decodeFault_ = DecodeFault::kNone;
  bitBuffer_ = 0;
  bitCount_ = 0;
  remaining_ = 0;
  current_ = kNoNode;
  learnCursor_ = kNoNode;
  depth_.clear();
  origin_.clear();
  jump_.clear();

  // The root and the seeded top-level nodes, copied from the mode's seeded dictionary.
  const SeededDictionary& seed = seededDictionary(mode);
  const std::size_t topCount = seed.nodes.size();
  nodes_.clear();
  nodes_.reserve(topCount + kInitialGrowth);
  nodes_.insert(nodes_.end(), seed.nodes.begin(), seed.nodes.end());
  std::copy(std::begin(seed.topLevel), std::end(seed.topLevel), std::begin(topLevel_));
  children_.reset(static_cast<std::uint16_t>(topCount), topCount + kInitialGrowth);
  nextCode_ = static_cast<std::uint16_t>(topCount);
  codeWidth_ = seed.codeWidth;
  indexNode(static_cast<std::uint16_t>(topCount - 1));

  pendingCount_ = 0;
  if (!pending_) {
    pendingCapacity_ = kInitialPending;
    pending_ = std::make_unique_for_overwrite<std::uint8_t[]>(pendingCapacity_);
  }
}

void CompressionEngine::indexNode(std::uint16_t code) {
  // Nodes sit in the pool by code, so the node is findable by its code as soon as it is
  // made; only the newest node is remembered.
  lastNode_ = code;
}

std::uint16_t CompressionEngine::giveCode(std::uint16_t parent, std::uint8_t b) {
  const std::uint16_t code = nextCode_;
  nodes_.push_back(CompNode{kNoNode, kNoNode, parent, code, b});
  // A later child goes right behind the first one: lookups never depend on the order of a
  // child list, and this keeps linking constant-time.
  CompNode& p = nodes_[parent];
  if (p.firstChild == kNoNode) {
    p.firstChild = code;
  } else {
    CompNode& first = nodes_[p.firstChild];
    nodes_.back().nextSibling = first.nextSibling;
    first.nextSibling = code;
  }
  children_.add(parent, b, code);
  indexNode(code);
  ++nextCode_;
  // The width grows exactly when the code just given is a power of two.
  if (codeWidth_ < 16 && code >= powersOfTwo[codeWidth_]) ++codeWidth_;
  return code;
}

const CompNode* CompressionEngine::nodeForCode(std::uint16_t code) const {
  if (code >= nextCode_) return nullptr;
  return &nodes_[code];
}

const CompNode* CompressionEngine::topLevelNode(std::uint8_t b) const {
  return nodeAt(topLevel_[b]);
}

const CompNode* CompressionEngine::findChild(const CompNode* node, std::uint8_t b) const {
  return node == nullptr ? nullptr : nodeAt(childOf(node->code, b));
}

std::uint32_t CompressionEngine::learnAtOnce(std::uint16_t cursor, std::uint16_t node,
                                             std::uint8_t first) {
  // When the cursor cannot take the string's first byte, learnByte adds that one entry and
  // restarts at the first byte; the rest of the string then only walks down the existing
  // path to `node` itself. From no cursor at all the walk also ends on `node`.
  if (cursor != kNoNode) {
    if (childOf(cursor, first) != kNoNode) return kNotAtOnce;
    if (nextCode_ < kDictionaryFull) giveCode(cursor, first);
  }
  return node;
}

void CompressionEngine::appendPending(const std::uint8_t* bytes, std::size_t count) {
  while (pendingCount_ + count > pendingCapacity_) growPending();
  if (count > 0) std::memcpy(pending_.get() + pendingCount_, bytes, count);
  pendingCount_ += count;
}

void CompressionEngine::growPending() {
  // Doubling keeps a long match, or a long run of rejected bytes, linear in its length.
  const std::size_t capacity = std::max(pendingCapacity_ * 2, pendingCapacity_ + 256);
  auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  if (pendingCount_ > 0) std::memcpy(grown.get(), pending_.get(), pendingCount_);
  pending_ = std::move(grown);
  pendingCapacity_ = capacity;
}

}  // namespace mrnx::lzw
