// ChildIndex: finds the child of a dictionary node for a given byte in constant time. The
// engine checks a node's first child itself (the only child of most nodes, and every node of
// a long run of one byte); the index holds every later child, keyed by (parent code, byte).
#ifndef MRNX_LZW_CHILD_INDEX_H_
#define MRNX_LZW_CHILD_INDEX_H_

#include <cstdint>
#include <vector>

#include "lzw/comp_node.h"

namespace mrnx::lzw {

class ChildIndex {
 public:
  ChildIndex();

  // Forgets every entry and returns to the initial small table.
  void clear();

  // The child of `parent` for `b`, or kNoNode.
  std::uint16_t find(std::uint16_t parent, std::uint8_t b) const {
    const std::uint32_t key = keyOf(parent, b);
    for (std::uint32_t slot = slotOf(key);; slot = (slot + 1) & mask_) {
      const Slot& s = slots_[slot];
      if (s.key == key) return s.child;
      if (s.key == kEmpty) return kNoNode;
    }
  }

  // Records `child` as the child of `parent` for `b`; the pair must not be present yet.
  void insert(std::uint16_t parent, std::uint8_t b, std::uint16_t child);

 private:
  struct Slot {
    std::uint32_t key;
    std::uint16_t child;
  };
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

  static std::uint32_t keyOf(std::uint16_t parent, std::uint8_t b) {
    return static_cast<std::uint32_t>(parent) << 8 | b;
  }
  std::uint32_t slotOf(std::uint32_t key) const { return (key * 0x9E3779B1u) >> shift_; }
  void grow();

  std::vector<Slot> slots_;
  std::uint32_t mask_ = 0;
  std::uint32_t shift_ = 0;
  std::uint32_t used_ = 0;
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_CHILD_INDEX_H_
