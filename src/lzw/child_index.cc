// ChildIndex: the dense table for top-level nodes, the first-child hints, and the hash for
// later children (open addressing, linear probing, doubled before it is half full). The hash
// starts small, so a short subentry or a small damaged payload costs little.
#include "lzw/child_index.h"

#include <algorithm>

namespace mrnx::lzw {
namespace {

constexpr std::uint32_t kInitialHashBits = 8;

}  // namespace

void ChildIndex::reset(std::uint16_t topCount) {
  topCount_ = topCount;
  const std::size_t topSize = static_cast<std::size_t>(topCount) << 8;
  if (topCapacity_ < topSize) {
    top_ = std::make_unique_for_overwrite<std::uint16_t[]>(topSize);
    topCapacity_ = topSize;
  }
  hints_.assign(topCount, kNoChildHint);
  slots_.assign(std::size_t{1} << kInitialHashBits, Slot{kEmptyKey, kNoNode});
  mask_ = (1u << kInitialHashBits) - 1;
  shift_ = 32 - kInitialHashBits;
  used_ = 0;
}

void ChildIndex::add(std::uint16_t parent, std::uint8_t b, std::uint16_t child) {
  hints_.push_back(kNoChildHint);  // the child's own entry: no children yet
  std::uint32_t& hint = hints_[parent];
  if (parent < topCount_) {
    std::uint16_t* row = &top_[static_cast<std::uint32_t>(parent) << 8];
    if ((hint & kHasChild) == 0) std::fill(row, row + 256, kNoNode);
    row[b] = child;
  }
  if ((hint & kHasChild) == 0) {
    hint = kHasChild | static_cast<std::uint32_t>(b) << 16 | child;
    return;
  }
  hint |= kMoreChildren;
  if (parent >= topCount_) hashInsert(keyOf(parent, b), child);
}

void ChildIndex::hashInsert(std::uint32_t key, std::uint16_t child) {
  if ((std::size_t{used_} + 1) * 2 > slots_.size()) growHash();
  std::uint32_t slot = slotOf(key);
  while (slots_[slot].key != kEmptyKey) slot = (slot + 1) & mask_;
  slots_[slot] = Slot{key, child};
  ++used_;
}

void ChildIndex::growHash() {
  std::vector<Slot> old(slots_.size() * 2, Slot{kEmptyKey, kNoNode});
  old.swap(slots_);
  mask_ = static_cast<std::uint32_t>(slots_.size() - 1);
  --shift_;
  for (const Slot& s : old) {
    if (s.key == kEmptyKey) continue;
    std::uint32_t slot = slotOf(s.key);
    while (slots_[slot].key != kEmptyKey) slot = (slot + 1) & mask_;
    slots_[slot] = s;
  }
}

}  // namespace mrnx::lzw
