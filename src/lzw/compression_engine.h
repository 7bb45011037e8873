// CompressionEngine: the LZW string engine. It owns the dictionary (seeded by one of four
// modes, grown by learnByte), the encoder with its bit packer, and the decoder. Concrete
// engines bind the virtual byte source and sink: StringCompressor writes into the data file,
// PayloadDecoder reads a payload held in memory.
#ifndef MRNX_LZW_COMPRESSION_ENGINE_H_
#define MRNX_LZW_COMPRESSION_ENGINE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "lzw/child_index.h"
#include "lzw/comp_node.h"

namespace mrnx::lzw {

// Values of the status word. It only ever goes from kStatusOk to kStatusFault.
inline constexpr std::uint16_t kStatusOk = 0;
inline constexpr std::uint16_t kStatusFault = 2;

// nextCode reaches this value once code 0xFFFE was given: the dictionary is full.
inline constexpr std::uint16_t kDictionaryFull = 0xFFFF;

struct SeededDictionary;

// Why the decoder set the status word; kNone while it has not.
enum class DecodeFault : std::uint8_t { kNone, kUnknownCode, kPastCount };

// What a whole-stream decode did: the fault that stopped it (kNone otherwise), whether the
// codes ran out before the count was decoded, where in the codes the last code began (or was
// wanted), how many bytes of codes were read, and the bits read past the last code.
struct DecodeRun {
  DecodeFault fault = DecodeFault::kNone;
  bool streamEnded = false;
  std::size_t codeStart = 0;
  std::size_t readPos = 0;
  std::uint32_t spareBits = 0;
};

class CompressionEngine {
 public:
  // Seeds the dictionary for `mode`; writes nothing.
  explicit CompressionEngine(std::uint16_t mode);
  virtual ~CompressionEngine();
  CompressionEngine(const CompressionEngine&) = delete;
  CompressionEngine& operator=(const CompressionEngine&) = delete;

  // Seeds a fresh dictionary, keeping the storage of the old one; status, bits and remaining
  // become 0. Reseeding in the mode of the last reset undoes only what was learned since, so
  // an engine kept for reuse starts a short subentry at little cost.
  void reset(std::uint16_t mode);

  // The dictionary's one growth rule: extends learnCursor's match by b, and when the
  // dictionary has no such string, gives it the next code (unless full) and restarts at b.
  void learnByte(std::uint8_t b) { learnCursor_ = learnStep(learnCursor_, b); }

  // The node with that code, or null when the code has not been given. The pointer stays
  // valid until the dictionary grows.
  const CompNode* nodeForCode(std::uint16_t code) const;

  // The top-level node for b, or null when b is neither 0 nor seeded in this mode.
  const CompNode* topLevelNode(std::uint8_t b) const;
  // The child of `node` for b, or null.
  const CompNode* findChild(const CompNode* node, std::uint8_t b) const;

  // One encoder step: extends the current match by b or writes the match's code, learns its
  // bytes and starts a new match at b. A byte without a top-level node sets the status.
  void encodeByte(std::uint8_t b) { encodeBytes(&b, 1); }
  // encodeByte for each byte in order.
  void encodeBytes(const std::uint8_t* bytes, std::size_t count);

  // Writes the node's code in codeWidth bits, least significant bit first, through putByte;
  // with `final` also writes a partly filled last byte (its high bits 0).
  void putCode(const CompNode* node, bool final);

  // Reads one code through getByte, learns its bytes and returns its string followed by a
  // zero byte (valid until the next decodeString or encodeByte); null when remaining is 0 or
  // on a fault. A code not yet given, or a string longer than remaining, sets the status,
  // zeroes remaining and returns null. Every call reads codeWidth bits and no more.
  const std::uint8_t* decodeString(std::uint32_t* length);

  // Enlarges pending, keeping its content.
  void growPending();

  std::uint16_t status() const { return status_; }
  DecodeFault decodeFault() const { return decodeFault_; }
  std::uint16_t nextCode() const { return nextCode_; }
  std::uint16_t codeWidth() const { return codeWidth_; }
  std::uint32_t remaining() const { return remaining_; }
  const CompNode* root() const { return nodeAt(0); }
  const CompNode* current() const { return nodeAt(current_); }
  const CompNode* learnCursor() const { return nodeAt(learnCursor_); }
  // Bytes fed since the last code was written (encoder) or the last decoded string.
  std::size_t pendingCount() const { return pendingCount_; }
  std::size_t pendingCapacity() const { return pendingCapacity_; }

 protected:
  // The next byte of the code stream being decoded.
  virtual std::uint8_t getByte() = 0;
  // Takes the next byte of the code stream being written.
  virtual void putByte(std::uint8_t b) = 0;
  // Takes the next `count` bytes of the code stream being written: putByte for each, unless a
  // sink takes them faster at once. The encoder hands its bytes on in such runs, at the latest
  // when encodeBytes or putCode returns.
  virtual void putBytes(const std::uint8_t* bytes, std::size_t count);

  // Sets the number of bytes the decoder still has to produce (the payload's count).
  void setRemaining(std::uint32_t count) { remaining_ = count; }
  using StreamRun = DecodeRun;
  // The decoder's fast path for a whole stream, on an engine fresh from reset: reads the codes
  // from their first bit and appends their strings to *out until `remaining` bytes are decoded
  // or a fault sets the status. Each string is copied from the output so far instead of being
  // spelled node by node.
  StreamRun appendCodes(std::span<const std::uint8_t> codes, std::vector<std::uint8_t>* out);

 private:
  const CompNode* nodeAt(std::uint16_t code) const {
    return code == kNoNode ? nullptr : &nodes_[code];
  }
  std::uint16_t childOf(std::uint16_t node, std::uint8_t b) const {
    return children_.find(node, b);
  }
  // learnByte on a cursor held by the caller; returns the new cursor. Cursors travel by
  // value so that they stay in registers on the hot paths.
  std::uint16_t learnStep(std::uint16_t cursor, std::uint8_t b) {
    if (cursor != kNoNode) {
      const std::uint16_t child = childOf(cursor, b);
      if (child != kNoNode) return child;
      if (nextCode_ < kDictionaryFull) giveCode(cursor, b);
    }
    return topLevel_[b];
  }
  std::uint16_t learnSteps(std::uint16_t cursor, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) cursor = learnStep(cursor, bytes[i]);
    return cursor;
  }
  // Learns the whole string of `node`, whose first byte is `first`, with one lookup when the
  // cursor cannot take that byte (or stands nowhere) and returns the new cursor; returns
  // kNotAtOnce, having done nothing, otherwise.
  static constexpr std::uint32_t kNotAtOnce = 0x10000;
  std::uint32_t learnAtOnce(std::uint16_t cursor, std::uint16_t node, std::uint8_t first);
  // The encoder while no byte was rejected; returns the bytes consumed, fewer than `count`
  // only when a rejected byte set the status.
  std::size_t encodeExact(const std::uint8_t* bytes, std::size_t count);
  // The encoder step for an engine whose status is already set.
  void encodeByteSlow(std::uint8_t b);
  // Makes the child of `parent` for b and gives it the next code. Top-level nodes are only
  // ever made by seeding.
  std::uint16_t giveCode(std::uint16_t parent, std::uint8_t b);
  void putCodeValue(std::uint16_t code, bool final);
  // Hands the staged code bytes to putBytes.
  void flushCodes() {
    if (stagedCount_ > 0) {
      putBytes(staged_, stagedCount_);
      stagedCount_ = 0;
    }
  }
  void appendPending(std::uint8_t b) {
    if (pendingCount_ >= pendingCapacity_) growPending();
    pending_[pendingCount_++] = b;
  }
  void appendPending(const std::uint8_t* bytes, std::size_t count);
  void freeStorage();
  // Makes room for what appendCodes notes of every node, and notes the seeded ones.
  void prepareHistory();
  void releaseHistory();
  // Records `made`, a node deep enough, as the jump of its ancestor eight levels up unless
  // that ancestor has one.
  void noteJump(std::uint16_t made);

  // Doubles the room for nodes, in the pool and in the child index alike.
  void growNodes();

  const SeededDictionary* seed_ = nullptr;  // the seeding of the last reset
  std::unique_ptr<CompNode[]> nodes_;       // the pool: node k has code k
  std::size_t nodeCapacity_ = 0;            // room in the pool and in the child index
  ChildIndex children_;                     // finds a node's child for a byte
  std::uint16_t topLevel_[256];             // top-level node of each byte, or kNoNode
  std::uint16_t current_ = kNoNode;         // the encoder's match
  std::uint16_t learnCursor_ = kNoNode;
  std::uint16_t nextCode_ = 0;
  std::uint16_t codeWidth_ = 0;
  std::uint16_t status_ = kStatusOk;
  DecodeFault decodeFault_ = DecodeFault::kNone;
  std::uint32_t remaining_ = 0;
  std::unique_ptr<std::uint8_t[]> pending_;
  std::size_t pendingCount_ = 0;
  std::size_t pendingCapacity_ = 0;
  // For appendCodes, made at its first use with room for as many nodes as the pool: of each
  // node, where its string starts in the output, its length, and a descendant eight levels
  // down (or kNoNode). The seeded nodes' entries are noted for historyTop_ of them.
  struct Spelling {
    std::uint32_t origin;
    std::uint16_t depth;
    std::uint16_t jump;
  };
  std::unique_ptr<Spelling[]> history_;
  std::size_t historyCapacity_ = 0;
  std::size_t historyTop_ = 0;
  bool jumpsSet_ = false;        // a seeded node's jump was set
  std::uint32_t bitBuffer_ = 0;  // bits not yet written (encoder) or not yet used
  std::uint16_t bitCount_ = 0;   // valid bits in bitBuffer; below 8 between calls
  // Code bytes written but not yet handed to putBytes; a code adds at most three.
  static constexpr std::size_t kStaged = 256;
  std::uint8_t staged_[kStaged];
  std::size_t stagedCount_ = 0;
};

// The two steps of every match's end, defined here so that the coding loops take them in line.

inline std::uint16_t CompressionEngine::giveCode(std::uint16_t parent, std::uint8_t b) {
  // Nodes sit in the pool by code, so a node is findable by its code as soon as it is made.
  const std::uint16_t code = nextCode_;
  if (code == nodeCapacity_) growNodes();
  nodes_[code] = CompNode{parent, code, b};
  children_.add(parent, b, code);
  ++nextCode_;
  // The width grows exactly when the code just given is a power of two.
  if ((code >> codeWidth_) != 0) ++codeWidth_;
  return code;
}

inline std::uint32_t CompressionEngine::learnAtOnce(std::uint16_t cursor, std::uint16_t node,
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

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_COMPRESSION_ENGINE_H_
