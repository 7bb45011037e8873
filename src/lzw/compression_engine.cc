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

}  // namespace

CompressionEngine::CompressionEngine(std::uint16_t mode) { reset(mode); }

CompressionEngine::~CompressionEngine() { freeStorage(); }

void CompressionEngine::freeStorage() {
  // The pool releases every node at once; no node owns another.
  nodes_.reset();
  nodeCapacity_ = 0;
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
    }
    std::copy(seed.nodes.begin(), seed.nodes.end(), nodes_.get());
    std::copy(std::begin(seed.topLevel), std::end(seed.topLevel), std::begin(topLevel_));
    children_.reset(static_cast<std::uint16_t>(topCount));
    seed_ = &seed;
  }
  nextCode_ = static_cast<std::uint16_t>(topCount);
  codeWidth_ = seed.codeWidth;
  forgetHistory(reseeding);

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
  auto grown = std::make_unique_for_overwrite<CompNode[]>(capacity);
  std::copy(nodes_.get(), nodes_.get() + nextCode_, grown.get());
  nodes_ = std::move(grown);
  children_.reserve(capacity, nextCode_);
  nodeCapacity_ = capacity;
}

void CompressionEngine::forgetHistory(bool reseeding) {
  // Of the seeded nodes only the jumps change; every learned node goes.
  if (depth_.empty()) return;
  if (!reseeding || depth_.capacity() > kKeptNodes) {
    std::vector<std::uint16_t>().swap(depth_);
    std::vector<std::uint32_t>().swap(origin_);
    std::vector<std::uint16_t>().swap(jump_);
    return;
  }
  depth_.resize(nextCode_);
  origin_.resize(nextCode_);
  jump_.assign(nextCode_, kNoNode);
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
