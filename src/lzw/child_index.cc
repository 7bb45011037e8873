// ChildIndex: the dense rows for top-level nodes, the first-child hints, and the hash for
// later children (open addressing, linear probing, doubled before it is half full). The hash
// is made at the first later child and starts small, so a short subentry or a small damaged
// payload costs little; what a use set in the rows and the hash is noted, so that the next
// use finds them empty at the cost of what was set.
#include "lzw/child_index.h"

#include <algorithm>
#include <cstring>

namespace mrnx::lzw {
namespace {

constexpr std::uint32_t kInitialHashBits = 8;
// Rows made room for at the first; a short subentry needs no more.
constexpr std::size_t kFirstRows = 8;
// Storage beyond these sizes, grown by a long subentry, is released at the next reset or
// restart, so that an index kept for reuse holds no more than a short subentry needs.
constexpr std::size_t kKeptSlots = std::size_t{1} << 14;
constexpr std::size_t kKeptRows = 32;

}  // namespace

void ChildIndex::reset(std::uint16_t topCount) {
  forgetLaterChildren();
  topCount_ = topCount;
  std::fill(hints_.get(), hints_.get() + topCount, kNoChildHint);
  parentsAtTopCount_ = 0;
}

void ChildIndex::restart() {
  forgetLaterChildren();
  // Only top-level nodes outlive a restart; of them only those that got a child changed.
  for (std::size_t k = 0; k < parentsAtTopCount_; ++k) hints_[parentsAtTop_[k]] = kNoChildHint;
  parentsAtTopCount_ = 0;
}

void ChildIndex::forgetLaterChildren() {
  // The rows and the hash stay empty between uses, so that a short subentry neither fills nor
  // empties a whole table: the entries it set are set back one by one, unless there were too
  // many to note (or the hash was rebuilt), and then the tables in use are emptied whole.
  // Tables grown past what a short subentry needs are released instead.
  if (rowCapacity_ > kKeptRows) {
    rows_.reset();
    rowCapacity_ = 0;
  } else if (rowLogCount_ <= kUndoLog) {
    for (std::size_t k = 0; k < rowLogCount_; ++k) rows_[rowLog_[k]] = kNoNode;
  } else {
    std::memset(rows_.get(), 0xFF, (rowCount_ << 8) * sizeof(std::uint16_t));
  }
  if (slots_.size() > kKeptSlots) {
    std::vector<Slot>().swap(slots_);
  } else if (slotLogCount_ <= kUndoLog) {
    for (std::size_t k = 0; k < slotLogCount_; ++k) slots_[slotLog_[k]] = Slot{kEmptyKey, kNoNode};
  } else {
    std::fill(slots_.begin(), slots_.end(), Slot{kEmptyKey, kNoNode});
  }
  rowLogCount_ = 0;
  slotLogCount_ = 0;
  rowCount_ = 0;
  used_ = 0;
}

void ChildIndex::reserve(std::size_t capacity, std::size_t count) {
  auto grown = std::make_unique_for_overwrite<std::uint32_t[]>(capacity);
  if (count > 0) std::memcpy(grown.get(), hints_.get(), count * sizeof(std::uint32_t));
  hints_ = std::move(grown);
}

void ChildIndex::addLater(std::uint16_t parent, std::uint8_t b, std::uint16_t child) {
  std::uint32_t& hint = hints_[parent];
  if (parent >= topCount_) {
    hint |= kMoreChildren;
    hashInsert(keyOf(parent, b), child);
    return;
  }
  if ((hint & kMoreChildren) == 0) {
    // The second child of a top-level node: its row is made, with the first child in it.
    hint |= kMoreChildren;
    addRow(parent);
    setInRow(std::uint32_t{rowOf_[parent]} << 8 | (hint >> 16 & 0xFF),
             static_cast<std::uint16_t>(hint));
  }
  setInRow(std::uint32_t{rowOf_[parent]} << 8 | b, child);
}

void ChildIndex::setInRow(std::uint32_t at, std::uint16_t child) {
  rows_[at] = child;
  if (rowLogCount_ < kUndoLog) rowLog_[rowLogCount_] = at;
  ++rowLogCount_;
}

void ChildIndex::addRow(std::uint16_t parent) {
  if (rowCount_ == rowCapacity_) {
    const std::size_t capacity = rowCapacity_ == 0 ? kFirstRows : rowCapacity_ * 2;
    auto grown = std::make_unique_for_overwrite<std::uint16_t[]>(capacity << 8);
    if (rowCount_ > 0)
      std::memcpy(grown.get(), rows_.get(), (rowCount_ << 8) * sizeof(std::uint16_t));
    // Rows not in use are kept empty. Every byte of kNoNode is 0xFF.
    std::memset(grown.get() + (rowCount_ << 8), 0xFF,
                ((capacity - rowCount_) << 8) * sizeof(std::uint16_t));
    rows_ = std::move(grown);
    rowCapacity_ = capacity;
  }
  rowOf_[parent] = static_cast<std::uint16_t>(rowCount_);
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
  if (slotLogCount_ < kUndoLog) slotLog_[slotLogCount_] = slot;
  ++slotLogCount_;
  ++used_;
}

void ChildIndex::growHash() {
  slotLogCount_ = kUndoLog + 1;  // the noted slots move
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
