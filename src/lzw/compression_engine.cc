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
// Room for this many nodes is made at first: every seeded node and at least 256 learned ones.
constexpr std::size_t kInitialNodes = 512;
// Room for every code up to the last, 0xFFFE.
constexpr std::size_t kMaxNodes = std::size_t{1} << 16;
// Storage beyond these sizes, grown by a long subentry, is released at the next reset, so that
// an engine kept for reuse holds no more than a short subentry needs.
constexpr std::size_t kKeptNodes = std::size_t{1} << 13;
constexpr std::size_t kKeptPending = std::size_t{1} << 16;

// Moves the first `count` entries of `table` into new room for `capacity`.
template <typename T>
void grow(std::unique_ptr<T[]>& table, std::size_t count, std::size_t capacity) {
  auto grown = std::make_unique_for_overwrite<T[]>(capacity);
  std::copy(table.get(), table.get() + count, grown.get());
  table = std::move(grown);
}

}  // namespace

CompressionEngine::CompressionEngine(std::uint16_t mode) { reset(mode); }

CompressionEngine::~CompressionEngine() { freeStorage(); }

void CompressionEngine::freeStorage() {
  // The pool releases every node at once; no node owns another.
  nodes_.reset();
  nodeCapacity_ = 0;
  releaseHistory();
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
  stagedCount_ = 0;
  remaining_ = 0;
  current_ = kNoNode;
  learnCursor_ = kNoNode;

  const SeededDictionary& seed = seededDictionary(mode);
  const std::size_t topCount = seed.nodes.size();
  const bool reseeding = &seed == seed_ && nodeCapacity_ <= kKeptNodes;
  if (reseeding) {
    // The same seeding again: the seeded nodes are as they were; the learned nodes go, and
    // the child index forgets them.
    children_.restart();
  } else {
    // The root and the seeded top-level nodes, copied from the mode's seeded dictionary.
    if (nodes_ == nullptr || nodeCapacity_ > kKeptNodes) {
      nodes_ = std::make_unique_for_overwrite<CompNode[]>(kInitialNodes);
      children_.reserve(kInitialNodes, 0);
      nodeCapacity_ = kInitialNodes;
      releaseHistory();
    }
    std::copy(seed.nodes.begin(), seed.nodes.end(), nodes_.get());
    std::copy(std::begin(seed.topLevel), std::end(seed.topLevel), std::begin(topLevel_));
    children_.reset(static_cast<std::uint16_t>(topCount));
    seed_ = &seed;
  }
  nextCode_ = static_cast<std::uint16_t>(topCount);
  codeWidth_ = seed.codeWidth;

  pendingCount_ = 0;
  if (pendingCapacity_ > kKeptPending) pending_.reset();
  if (!pending_) {
    pendingCapacity_ = kInitialPending;
    pending_ = std::make_unique_for_overwrite<std::uint8_t[]>(pendingCapacity_);
  }
}

void CompressionEngine::growNodes() {
  // Doubling, up to room for every code there can be.
  const std::size_t capacity = std::min<std::size_t>(nodeCapacity_ * 2, kMaxNodes);
  grow(nodes_, nextCode_, capacity);
  children_.reserve(capacity, nextCode_);
  if (historyCapacity_ > 0) {
    grow(history_, nextCode_, capacity);
    historyCapacity_ = capacity;
  }
  nodeCapacity_ = capacity;
}

void CompressionEngine::releaseHistory() {
  history_.reset();
  historyCapacity_ = 0;
  historyTop_ = 0;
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
