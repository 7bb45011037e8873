// ChildIndex: open addressing with linear probing over a table kept at most half full. It
// starts small, so a short subentry or a small damaged payload costs little, and doubles as
// the dictionary grows; 65535 codes fit in 2^17 slots.
#include "lzw/child_index.h"

namespace mrnx::lzw {
namespace {

constexpr std::uint32_t kInitialBits = 10;

}  // namespace

ChildIndex::ChildIndex() { clear(); }

void ChildIndex::clear() {
  slots_.assign(std::size_t{1} << kInitialBits, Slot{kEmpty, kNoNode});
  mask_ = (1u << kInitialBits) - 1;
  shift_ = 32 - kInitialBits;
  used_ = 0;
}

void ChildIndex::insert(std::uint16_t parent, std::uint8_t b, std::uint16_t child) {
  if ((used_ + 1) * 2 > slots_.size()) grow();
  const std::uint32_t key = keyOf(parent, b);
  std::uint32_t slot = slotOf(key);
  while (slots_[slot].key != kEmpty) slot = (slot + 1) & mask_;
  slots_[slot] = Slot{key, child};
  ++used_;
}

void ChildIndex::grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{kEmpty, kNoNode});
  old.swap(slots_);
  mask_ = static_cast<std::uint32_t>(slots_.size() - 1);
  --shift_;
  for (const Slot& s : old) {
    if (s.key == kEmpty) continue;
    std::uint32_t slot = slotOf(s.key);
    while (slots_[slot].key != kEmpty) slot = (slot + 1) & mask_;
    slots_[slot] = s;
  }
}

}  // namespace mrnx::lzw
