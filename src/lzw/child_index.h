// ChildIndex: finds the child of a dictionary node for a given byte in constant time, and
// gives the same answer as walking the node's child list. Every node keeps its first child
// in a small hint word (most nodes have at most one child, and a long run of one byte never
// hashes); later children go into a hash keyed by (parent code, byte). Top-level nodes, which
// gather many children, keep all of them in a dense row of 256 as well. Used by
// CompressionEngine only.
#ifndef MRNX_LZW_CHILD_INDEX_H_
#define MRNX_LZW_CHILD_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "lzw/comp_node.h"

namespace mrnx::lzw {

class ChildIndex {
 public:
  // Forgets every child; codes below `topCount` are the top-level nodes. Room for hints is
  // made by reserve.
  void reset(std::uint16_t topCount);
  // Forgets every child, keeping the same top-level nodes: undoes only what was added since
  // the last reset, so a short subentry costs as little to forget as it cost to learn.
  void restart();
  // Makes room for the codes below `capacity`, keeping what codes below `count` hold; a
  // smaller capacity than before releases the storage beyond it.
  void reserve(std::size_t capacity, std::size_t count);

  // The child of `parent` for `b`, or kNoNode.
  std::uint16_t find(std::uint16_t parent, std::uint8_t b) const {
    return findWith(hints_.get(), parent, b);
  }
  // find for a caller that keeps the hint words' address (hints()) at hand.
  std::uint16_t findWith(const std::uint32_t* hints, std::uint16_t parent, std::uint8_t b) const {
    const std::uint32_t hint = hints[parent];
    if (firstChildIs(hint, b)) return static_cast<std::uint16_t>(hint);
    if (!hasLaterChildren(hint)) return kNoNode;
    return findLater(parent, b);
  }
  // The child of `parent` for `b` among those after its first; `parent` must have some.
  std::uint16_t findLater(std::uint16_t parent, std::uint8_t b) const {
    // A top-level node gets its row when it gets its second child.
    if (parent < topCount_) return rows_[std::uint32_t{rowOf_[parent]} << 8 | b];
    return hashFind(keyOf(parent, b));
  }

  // The hint words by code, for walks that follow first children in a tight loop; valid
  // until the next add.
  const std::uint32_t* hints() const { return hints_.get(); }
  std::uint32_t* hints() { return hints_.get(); }
  // Whether a node with this hint word has a first child, and that child's byte is b; the
  // child's code is then the low 16 bits of the hint.
  static bool firstChildIs(std::uint32_t hint, std::uint8_t b) {
    return (hint & (kHasChild | 0xFF0000)) == (kHasChild | static_cast<std::uint32_t>(b) << 16);
  }
  // Whether a node with this hint word has children after its first.
  static bool hasLaterChildren(std::uint32_t hint) { return (hint & kMoreChildren) != 0; }

  // Records `child`, the newest node, as the child of `parent` for `b`; the pair must not be
  // present yet, and room for the child's code must have been made.
  void add(std::uint16_t parent, std::uint8_t b, std::uint16_t child) {
    addWith(hints_.get(), parent, b, child);
  }
  // add for a caller that keeps the hint words' address at hand.
  void addWith(std::uint32_t* hints, std::uint16_t parent, std::uint8_t b, std::uint16_t child) {
    hints[child] = kNoChildHint;  // the child's own entry: no children yet
    std::uint32_t& hint = hints[parent];
    if ((hint & kHasChild) != 0) {
      addLater(parent, b, child);
      return;
    }
    hint = kHasChild | static_cast<std::uint32_t>(b) << 16 | child;
    if (parent < topCount_) parentsAtTop_[parentsAtTopCount_++] = parent;
  }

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
  // add for a parent that has a first child already.
  void addLater(std::uint16_t parent, std::uint8_t b, std::uint16_t child);
  void hashInsert(std::uint32_t key, std::uint16_t child);
  // Gives top-level node `parent` an empty row of its own.
  void addRow(std::uint16_t parent);
  // Sets rows_[at], noting it.
  void setInRow(std::uint32_t at, std::uint16_t child);
  // Empties the rows and the hash again.
  void forgetLaterChildren();
  void growHash();

  std::uint16_t topCount_ = 0;
  // [row * 256 + byte] -> child. A top-level node gets a row of its own (rowOf_) with its
  // second child, so setting up a dictionary fills no table, and a short subentry fills only
  // the rows of the few bytes it starts several different matches with.
  std::unique_ptr<std::uint16_t[]> rows_;
  std::size_t rowCount_ = 0;
  std::size_t rowCapacity_ = 0;
  std::uint16_t rowOf_[256];                // [top-level code]: its row, once it has two children
  std::unique_ptr<std::uint32_t[]> hints_;  // [code]: the hint word
  std::uint16_t parentsAtTop_[256];         // top-level codes whose hint is not kNoChildHint
  std::size_t parentsAtTopCount_ = 0;
  std::vector<Slot> slots_;  // later children; at most half full, empty until needed
  // Where the entries set since the last reset or restart are; a count above kUndoLog means
  // too many to note.
  static constexpr std::size_t kUndoLog = 128;
  std::uint32_t rowLog_[kUndoLog];
  std::size_t rowLogCount_ = 0;
  std::uint32_t slotLog_[kUndoLog];
  std::size_t slotLogCount_ = 0;
  std::uint32_t mask_ = 0;
  std::uint32_t shift_ = 0;
  std::uint32_t used_ = 0;
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_CHILD_INDEX_H_
