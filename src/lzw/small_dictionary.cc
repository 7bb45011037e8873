// The small dictionary's tables: the seeded modes copied once, the generations, and the
// learned nodes' hints and hash (open addressing, linear probing, never more than half full).
#include "lzw/small_dictionary.h"

#include <cstring>

#include "lzw/seeded_dictionary.h"

namespace mrnx::lzw {

SmallDictionary::SmallDictionary() : tables_(std::make_unique<Tables>()) {
  static_assert(kMaxCodes <= kCodeMask + 1 && kMaxCodes <= 1u << (kGenerationShift - 8) &&
                kGenerationMask == ~0u << kGenerationShift);
  for (int mode = 0; mode < 4; ++mode) {
    const SeededDictionary& seed = seededDictionary(static_cast<std::uint16_t>(mode));
    std::memcpy(tables_->topLevel[mode], seed.topLevel, sizeof tables_->topLevel[mode]);
    seedCount_[mode] = static_cast<std::uint32_t>(seed.nodes.size());
    seedWidth_[mode] = seed.codeWidth;
    seedNodes_[mode] = seed.nodes.data();
  }
  std::memset(hints_, 0, sizeof hints_);
  std::memset(slots_, 0, sizeof slots_);
}

void SmallDictionary::startOver() {
  // Generation 0 stays that of no input. A learned generation passing its last value stops
  // start() before the rows' generation moves on, so it is moved on here.
  if (generation_ > kLastGeneration) {
    std::memset(hints_, 0, sizeof hints_);
    std::memset(slots_, 0, sizeof slots_);
    generation_ = 1;
    ++rowGeneration_;
  }
  if (rowGeneration_ > kLastRowGeneration) {
    std::memset(tables_->rows, 0, sizeof tables_->rows);
    rowGeneration_ = 1;
  }
}

std::uint16_t SmallDictionary::laterChild(std::uint16_t parent, std::uint8_t b) const {
  const std::uint32_t tag = tagOf(parent, b);
  for (std::uint32_t slot = slotOf(tag);; slot = (slot + 1) & (kSlots - 1)) {
    const Slot& s = slots_[slot];
    if (s.tag == tag) return s.child;
    if ((s.tag >> kGenerationShift) != generation_) return kNoNode;
  }
}

void SmallDictionary::addLaterChild(std::uint32_t hint, std::uint16_t parent, std::uint8_t b,
                                    std::uint16_t code) {
  hints_[parent] = hint | kMoreChildren;
  const std::uint32_t tag = tagOf(parent, b);
  std::uint32_t slot = slotOf(tag);
  while ((slots_[slot].tag >> kGenerationShift) == generation_) slot = (slot + 1) & (kSlots - 1);
  slots_[slot] = Slot{tag, code};
}

}  // namespace mrnx::lzw
