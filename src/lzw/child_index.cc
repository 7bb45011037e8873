// ChildIndex: the dense rows for top-level nodes, the first-child hints, and the hash for
// later children (open addressing, linear probing, doubled before it is half full). The hash
// is made at the first later child and starts small, so a short subentry or a small damaged
// payload costs little.
#include "lzw/child_index.h"

#include <algorithm>
#include <cstring>

namespace mrnx::lzw {
namespace {

constexpr std::uint32_t kInitialHashBits = 8;
// Rows made room for at the first; a short subentry needs no more.
constexpr std::size_t kFirstRows = 8;

}  // namespace

void ChildIndex::reset(std::uint16_t topCount, std::size_t expected) {
  // Storage is kept for reuse; the rows and the hash are made when first needed.
  topCount_ = topCount;
  rowCount_ = 0;
  hints_.reserve(expected);
  hints_.assign(topCount, kNoChildHint);
  slots_.clear();
  used_ = 0;
}

void ChildIndex::add(std::uint16_t parent, std::uint8_t b, std::uint16_t child) {
  hints_.push_back(kNoChildHint);  // the child's own entry: no children yet
  std::uint32_t& hint = hints_[parent];
  if ((hint & kHasChild) == 0) {
    hint = kHasChild | static_cast<std::uint32_t>(b) << 16 | child;
    return;
  }
  if (parent >= topCount_) {
    hint |= kMoreChildren;
    hashInsert(keyOf(parent, b), child);
    return;
  }
  if ((hint & kMoreChildren) == 0) {
    // The second child of a top-level node: its row is made, with the first child in it.
    hint |= kMoreChildren;
    addRow(parent);
    rows_[std::uint32_t{rowOf_[parent]} << 8 | (hint >> 16 & 0xFF)] =
        static_cast<std::uint16_t>(hint);
  }
  rows_[std::uint32_t{rowOf_[parent]} << 8 | b] = child;
}

void ChildIndex::addRow(std::uint16_t parent) {
  if (rowCount_ == rowCapacity_) {
    const std::size_t capacity = rowCapacity_ == 0 ? kFirstRows : rowCapacity_ * 2;
    auto grown = std::make_unique_for_overwrite<std::uint16_t[]>(capacity << 8);
    if (rowCount_ > 0)
      std::memcpy(grown.get(), rows_.get(), (rowCount_ << 8) * sizeof(std::uint16_t));
    rows_ = std::move(grown);
    rowCapacity_ = capacity;
  }
  rowOf_[parent] = static_cast<std::uint16_t>(rowCount_);
  // Every byte of kNoNode is 0xFF.
  std::memset(&rows_[rowCount_ << 8], 0xFF, 256 * sizeof(std::uint16_t));
  ++rowCount_;
}

void ChildIndex::hashInsert(std::uint32_t key, std::uint16_t child) {
  if (slots_.empty()) {
    slots_.assign(std::size_t{1} << kInitialHashBits, Slot{kEmptyKey, kNoNode});
    mask_ = (1u << kInitialHashBits) - 1;
    shift_ = 32 - kInitialHashBits;
  }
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
