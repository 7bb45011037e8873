// SmallDictionary: the LZW dictionary of one short input (at most kSmallInput bytes), kept
// from input to input and never cleared between them: every entry carries the generation of
// its input, so a new input starts with nothing learned at the cost of a counter. The seeded
// nodes' children sit in direct rows, the learned nodes' in a first-child hint and a small
// hash. Used by the small-input encoder and the small-payload decoder, one of each per thread.
#ifndef MRNX_LZW_SMALL_DICTIONARY_H_
#define MRNX_LZW_SMALL_DICTIONARY_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "lzw/comp_node.h"

namespace mrnx::lzw {

// The longest input a small dictionary serves.
inline constexpr std::size_t kSmallInput = 1024;

class SmallDictionary {
 public:
  // Every code an input can reach: the seeded ones (at most 256) and one learned per byte;
  // 11 bits hold each.
  static constexpr std::size_t kMaxCodes = 256 + kSmallInput;

  SmallDictionary();
  SmallDictionary(const SmallDictionary&) = delete;
  SmallDictionary& operator=(const SmallDictionary&) = delete;

  // Forgets what the last input taught: new generations, and once every generation has been
  // used, the tables emptied for real.
  void start() {
    if (++generation_ > kLastGeneration || ++rowGeneration_ > kLastRowGeneration) startOver();
  }

  // Of seeding `mode` (0 to 3): each byte's top-level code (or kNoNode), the number of seeded
  // codes, the width of the first code, and the byte of each seeded code.
  const std::uint16_t* topLevel(int mode) const { return tables_->topLevel[mode]; }
  std::uint32_t seedCount(int mode) const { return seedCount_[mode]; }
  std::uint32_t seedWidth(int mode) const { return seedWidth_[mode]; }
  const CompNode* seedNodes(int mode) const { return seedNodes_[mode]; }

  // The child of `parent` for b, or kNoNode, in a seeding of `seeded` seeded codes; `hint`
  // is hintOf(parent).
  std::uint32_t hintOf(std::uint16_t node, std::uint32_t seeded) const {
    return node < seeded ? 0 : hints_[node];
  }
  std::uint16_t childOf(std::uint32_t hint, std::uint16_t parent, std::uint8_t b,
                        std::uint32_t seeded) const {
    if (parent < seeded) {
      const std::uint32_t entry = tables_->rows[std::uint32_t{parent} << 8 | b];
      return entry >= rowCurrent() ? static_cast<std::uint16_t>(entry) : kNoNode;
    }
    return learnedChild(hint, parent, b);
  }
  std::uint16_t childOf(std::uint16_t parent, std::uint8_t b, std::uint32_t seeded) const {
    return childOf(hintOf(parent, seeded), parent, b, seeded);
  }
  // Makes `code` the child of `parent` for b, which it is not yet; `hint` is hintOf(parent).
  void add(std::uint32_t hint, std::uint16_t parent, std::uint8_t b, std::uint16_t code,
           std::uint32_t seeded) {
    if (parent < seeded) {
      tables_->rows[std::uint32_t{parent} << 8 | b] = rowCurrent() | code;
    } else {
      addLearnedChild(hint, parent, b, code);
    }
  }

  // The rows themselves, for loops that walk seeded nodes only: [parent << 8 | byte] holds a
  // child when it is at least rowCurrent(), and the child's code is then its low 16 bits.
  std::uint32_t* rows() { return tables_->rows; }
  std::uint32_t rowCurrent() const { return rowGeneration_ << 16; }

  // The seeded nodes' children, whose codes are below 256 in every mode, in a row of 256
  // each: most lookups of a short input start at a seeded node and cost one read here. Then
  // each mode's top-level codes, in the same block, so that a loop reaches both from one
  // address.
  static constexpr std::size_t kRowEntries = std::size_t{256} * 256;
  struct Tables {
    std::uint32_t rows[kRowEntries];
    std::uint16_t topLevel[4][256];
  };
  Tables& tables() { return *tables_; }

 private:
  // Later children: at most one per learned code, so the table stays at most half full.
  static constexpr std::size_t kSlots = 2 * kSmallInput;
  // The learned nodes' entries have 12 bits for the generation, above 20 bits of content;
  // the rows 16, above the child's code.
  static constexpr std::uint32_t kGenerationShift = 20;
  static constexpr std::uint32_t kLastGeneration = (1u << (32 - kGenerationShift)) - 1;
  static constexpr std::uint32_t kLastRowGeneration = 0xFFFF;
  // A hint: the generation, the first child's byte << kByteShift, a bit for later children,
  // and the first child's code.
  static constexpr std::uint32_t kMoreChildren = 1u << 11;
  static constexpr std::uint32_t kCodeMask = kMoreChildren - 1;
  static constexpr std::uint32_t kByteShift = 12;
  static constexpr std::uint32_t kFirstChildMask = ~(kMoreChildren | kCodeMask);
  static constexpr std::uint32_t kGenerationMask = ~std::uint32_t{0} << kGenerationShift;
  struct Slot {
    std::uint32_t tag;  // generation, parent << 8, byte
    std::uint16_t child;
  };

  // start() once a generation passed its last value: it restarts at 1 over emptied tables.
  void startOver();
  // The hint's own cases inline, the hash out of line.
  std::uint16_t learnedChild(std::uint32_t hint, std::uint16_t parent, std::uint8_t b) const {
    const std::uint32_t current = generation_ << kGenerationShift;
    if ((hint & kFirstChildMask) == (current | std::uint32_t{b} << kByteShift)) {
      return static_cast<std::uint16_t>(hint & kCodeMask);
    }
    if ((hint & (kGenerationMask | kMoreChildren)) != (current | kMoreChildren)) return kNoNode;
    return laterChild(parent, b);
  }
  void addLearnedChild(std::uint32_t hint, std::uint16_t parent, std::uint8_t b,
                       std::uint16_t code) {
    const std::uint32_t current = generation_ << kGenerationShift;
    if ((hint & kGenerationMask) != current) {  // no child yet
      hints_[parent] = current | std::uint32_t{b} << kByteShift | code;
      return;
    }
    addLaterChild(hint, parent, b, code);
  }
  std::uint16_t laterChild(std::uint16_t parent, std::uint8_t b) const;
  void addLaterChild(std::uint32_t hint, std::uint16_t parent, std::uint8_t b, std::uint16_t code);
  std::uint32_t tagOf(std::uint16_t parent, std::uint8_t b) const {
    return generation_ << kGenerationShift | std::uint32_t{parent} << 8 | b;
  }
  static std::uint32_t slotOf(std::uint32_t tag) { return (tag * 0x9E3779B1u) >> 21; }

  std::uint32_t seedCount_[4];
  std::uint32_t seedWidth_[4];
  const CompNode* seedNodes_[4];
  std::uint32_t generation_ = 0;
  std::uint32_t rowGeneration_ = 0;
  std::unique_ptr<Tables> tables_;
  // [learned code]: the node's first child (or none) in one word: the generation, the child's
  // byte << 12, a bit for later children, and the child's code. Later children go into the
  // slots.
  std::uint32_t hints_[kMaxCodes];
  Slot slots_[kSlots];
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_SMALL_DICTIONARY_H_
