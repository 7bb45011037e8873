// ChildIndex: finds the child of a dictionary node for a given byte in constant time, and
// gives the same answer as walking the node's child list. Every node keeps its first child
// in a small hint word (most nodes
// have at most one child, and a long run of one byte never hashes); later children go into
// a hash keyed by (parent code, byte). Top-level nodes, which gather many children, keep all
// of them in a dense table as well. Used by CompressionEngine only.
#ifndef MRNX_LZW_CHILD_INDEX_H_
#define MRNX_LZW_CHILD_INDEX_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "lzw/comp_node.h"

namespace mrnx::lzw {

class ChildIndex {
 public:
  // Forgets every child. Codes below `topCount` are the top-level nodes.
  void reset(std::uint16_t topCount);

  // The child of `parent` for `b`, or kNoNode.
  std::uint16_t find(std::uint16_t parent, std::uint8_t b) const {
    const std::uint32_t hint = hints_[parent];
    if (parent < topCount_) {
      // A top-level node's row of the dense table is filled when it gets its first child.
      return (hint & kHasChild) == 0 ? kNoNode : top_[static_cast<std::uint32_t>(parent) << 8 | b];
    }
    if (firstChildIs(hint, b)) return static_cast<std::uint16_t>(hint);
    if ((hint & kMoreChildren) == 0) return kNoNode;
    return hashFind(keyOf(parent, b));
  }

  // The hint words by code, for walks that follow first children in a tight loop; valid
  // until the next add.
  const std::uint32_t* hints() const { return hints_.data(); }
  // Whether a node with this hint word has a first child, and that child's byte is b; the
  // child's code is then the low 16 bits of the hint.
  static bool firstChildIs(std::uint32_t hint, std::uint8_t b) {
    return (hint & (kHasChild | 0xFF0000)) == (kHasChild | static_cast<std::uint32_t>(b) << 16);
  }

  // Records `child`, the newest node, as the child of `parent` for `b`; the pair must not be
  // present yet. Codes are added in order, so the child's code is the number of codes so far.
  void add(std::uint16_t parent, std::uint8_t b, std::uint16_t child);

 private:
  struct Slot {
    std::uint32_t key;
    std::uint16_t child;
  };
  static constexpr std::uint32_t kEmptyKey = 0xFFFFFFFF;
  // A hint word: first child's code, its byte << 16, kHasChild, and kMoreChildren when the
  // node has further children.
  static constexpr std::uint32_t kNoChildHint = 0;
  static constexpr std::uint32_t kHasChild = 1u << 24;
  static constexpr std::uint32_t kMoreChildren = 1u << 25;

  static std::uint32_t keyOf(std::uint16_t parent, std::uint8_t b) {
    return static_cast<std::uint32_t>(parent) << 8 | b;
  }
  std::uint32_t slotOf(std::uint32_t key) const { return (key * 0x9E3779B1u) >> shift_; }
  std::uint16_t hashFind(std::uint32_t key) const {
    for (std::uint32_t slot = slotOf(key);; slot = (slot + 1) & mask_) {
      const Slot& s = slots_[slot];
      if (s.key == key) return s.child;
      if (s.key == kEmptyKey) return kNoNode;
    }
  }
  void hashInsert(std::uint32_t key, std::uint16_t child);
  void growHash();

  std::uint16_t topCount_ = 0;
  // [top-level code * 256 + byte] -> child; a node's row holds values only once it has a
  // child, so setting up a dictionary costs no fill of the whole table.
  std::unique_ptr<std::uint16_t[]> top_;
  std::size_t topCapacity_ = 0;
  std::vector<std::uint32_t> hints_;  // [code]: the hint word
  std::vector<Slot> slots_;           // later children; at most half full
  std::uint32_t mask_ = 0;
  std::uint32_t shift_ = 0;
  std::uint32_t used_ = 0;
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_CHILD_INDEX_H_
