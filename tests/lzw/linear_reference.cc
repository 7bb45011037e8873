// LinearReference: every step done the plain way, one bit group and one list node at a time.
#include "linear_reference.h"

#include <algorithm>

#include "lzw/char_class.h"

namespace mrnx::lzw::testing {

// The root heads the top-level sibling list and stands for byte 0 with code 0. Seeding runs
// through addSibling and giveCode, so the width grows from 0 by the same rule as in later
// learning.
LinearReference::LinearReference(std::uint16_t mode) {
  codeIndex_.reserve(8192);
  root_ = makeNode(0, 0, nullptr);
  giveCode(root_);
  nextCode_ = 1;
  codeWidth_ = 0;
  const std::uint8_t bit = classBitForMode(mode);
  for (int b = 1; b < 256; ++b) {
    if ((charClass[b] & bit) == 0) continue;
    addSibling(root_, static_cast<std::uint8_t>(b));
  }
}

// The lists and the code index keep raw pointers to nodes, so storage_ must not move its elements
// as it grows.
LinearReference::Node* LinearReference::makeNode(std::uint8_t b, std::uint16_t code, Node* parent) {
  Node& node = storage_.emplace_back();
  node.byteValue = b;
  node.code = code;
  node.parent = parent;
  return &node;
}

// Links nodes in code order and indexes one in eight: codes 0, 8, 16 and so on. Callers build the
// node with the current nextCode_ and must call this before making another, or two nodes would
// share a code.
void LinearReference::giveCode(Node* node) {
  if (lastNode_ != nullptr) lastNode_->nextByCode = node;
  if (indexCountdown_ == 0) {
    codeIndex_.push_back(node);
    indexCountdown_ = 7;
  } else {
    --indexCountdown_;
  }
  lastNode_ = node;
  // The constructor sets nextCode_ to 1 itself after the root.
  if (node == root_) return;
  const std::uint16_t c = nextCode_++;
  // Codes rise by one, so a single step is enough; giving 64 takes the width from 6 to 7.
  if (codeWidth_ < 16 && c >= powersOfTwo[codeWidth_]) ++codeWidth_;
}

LinearReference::Node* LinearReference::findInList(Node* list, std::uint8_t b) const {
  for (Node* n = list; n != nullptr; n = n->nextSibling) {
    if (n->byteValue == b) return n;
  }
  return nullptr;
}

// Returns the existing node if the byte is already in the list. A new node takes its neighbour's
// parent, which is null at the top level.
LinearReference::Node* LinearReference::addSibling(Node* node, std::uint8_t b) {
  Node* last = node;
  for (;;) {
    if (last->byteValue == b) return last;
    if (last->nextSibling == nullptr) break;
    last = last->nextSibling;
  }
  Node* made = makeNode(b, nextCode_, last->parent);
  last->nextSibling = made;
  giveCode(made);
  return made;
}

LinearReference::Node* LinearReference::addChild(Node* node, std::uint8_t b) {
  if (node->firstChild != nullptr) return addSibling(node->firstChild, b);
  Node* made = makeNode(b, nextCode_, node);
  node->firstChild = made;
  giveCode(made);
  return made;
}

void LinearReference::learnByte(std::uint8_t b) {
  if (learnCursor_ == nullptr) {
    learnCursor_ = findInList(root_, b);
    return;
  }
  if (Node* child = findInList(learnCursor_->firstChild, b)) {
    learnCursor_ = child;
    return;
  }
  // The last code given is 0xFFFE. Stopping there keeps the 16-bit nextCode_ from wrapping to 0.
  if (nextCode_ < 0xFFFF) addChild(learnCursor_, b);
  learnCursor_ = findInList(root_, b);
}

// Starts at the indexed node at or below the code and follows at most seven links: 13 starts at 8
// and takes five. The check against nextCode_ guarantees that the walk finds its code.
LinearReference::Node* LinearReference::nodeForCode(std::uint16_t code) const {
  if (code >= nextCode_) return nullptr;
  const std::size_t k = code >> 3;
  if (k >= codeIndex_.size()) return nullptr;
  Node* n = codeIndex_[k];
  while (n->code < code) n = n->nextByCode;
  return n;
}

// Packs low bits first. After the 6-bit code 0x2A, code 0x15 puts its low two bits on top, making
// byte 0x6A, and its other four open the next byte.
void LinearReference::putCode(const Node* node, bool final) {
  std::uint16_t done = 0;
  const std::uint16_t w = codeWidth_;
  while (done < w) {
    std::uint16_t n = static_cast<std::uint16_t>(8 - bitCount_);
    if (w - done < n) n = static_cast<std::uint16_t>(w - done);
    const std::uint32_t bits = (static_cast<std::uint32_t>(node->code) >> done) & ((1u << n) - 1);
    bitBuffer_ = static_cast<std::uint8_t>(bitBuffer_ | (bits << bitCount_));
    bitCount_ = static_cast<std::uint16_t>(bitCount_ + n);
    done = static_cast<std::uint16_t>(done + n);
    if (bitCount_ == 8) {
      out_.push_back(bitBuffer_);
      bitCount_ = 0;
      bitBuffer_ = 0;
    }
  }
  // The unused high bits of the last byte stay zero.
  if (final && bitCount_ != 0) {
    out_.push_back(bitBuffer_);
    bitCount_ = 0;
    bitBuffer_ = 0;
  }
}

void LinearReference::encodeByte(std::uint8_t b) {
  fed_ = true;
  if (current_ != nullptr) {
    if (Node* child = findInList(current_->firstChild, b)) {
      current_ = child;
    } else {
      // The code goes out before its bytes are learned, since learning may widen the codes. decode
      // reads and learns in the same order, so both sides agree on the width.
      putCode(current_, false);
      for (std::uint8_t p : pending_) learnByte(p);
      pending_.clear();
      current_ = findInList(root_, b);
    }
  } else {
    current_ = findInList(root_, b);
  }
  // The status stays at 2 even if later bytes match again.
  if (current_ == nullptr) status_ = 2;
  pending_.push_back(b);
}

void LinearReference::finish() {
  // With no byte fed, nothing is written, not even a code for the root.
  if (fed_ && current_ != nullptr) putCode(current_, true);
}

// Gives nullopt if the codes run out, a code is unknown or a string would pass the count. Codes
// left after the count is reached are not examined.
std::optional<std::vector<std::uint8_t>> LinearReference::decode(
    std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count) {
  LinearReference ref(mode);
  std::vector<std::uint8_t> out;
  std::size_t pos = 0;
  std::uint8_t buffer = 0;
  std::uint16_t held = 0;
  std::vector<std::uint8_t> text;
  while (out.size() < count) {
    std::uint32_t code = 0;
    std::uint16_t got = 0;
    while (got < ref.codeWidth_) {
      if (held == 0) {
        if (pos >= codes.size()) return std::nullopt;
        buffer = codes[pos++];
        held = 8;
      }
      std::uint16_t n = held;
      if (ref.codeWidth_ - got < n) n = static_cast<std::uint16_t>(ref.codeWidth_ - got);
      code |= (buffer & ((1u << n) - 1)) << got;
      held = static_cast<std::uint16_t>(held - n);
      buffer = static_cast<std::uint8_t>(buffer >> n);
      got = static_cast<std::uint16_t>(got + n);
    }
    const Node* node = ref.nodeForCode(static_cast<std::uint16_t>(code));
    if (node == nullptr) return std::nullopt;
    text.clear();
    // The climb yields the last byte first, so the string is reversed before it is learned.
    for (const Node* n = node; n != nullptr; n = n->parent) text.push_back(n->byteValue);
    std::reverse(text.begin(), text.end());
    // The loop condition keeps out.size() below count, so the subtraction can't wrap.
    if (text.size() > count - out.size()) return std::nullopt;
    for (std::uint8_t b : text) ref.learnByte(b);
    out.insert(out.end(), text.begin(), text.end());
  }
  return out;
}

}  // namespace mrnx::lzw::testing
