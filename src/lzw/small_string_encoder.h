// SmallStringEncoder: the LZW codes of a short input, made without an engine: the codes
// StringCompressor writes for the same bytes in the same seeding, with a dictionary that holds
// only what the input teaches (the seeded entries are looked up in the mode's seeded
// dictionary). Its tables are kept from input to input and forgotten in proportion to what an
// input taught, so a string costs no set-up beyond its own bytes. Used by the compiler's
// payload batches (one encoder per thread, in CompressorSet), whose LZW subentries are mostly
// a few strings long; the engine codes every longer input.
#ifndef MRNX_LZW_SMALL_STRING_ENCODER_H_
#define MRNX_LZW_SMALL_STRING_ENCODER_H_

#include <cstddef>
#include <cstdint>
#include <memory>

namespace mrnx::lzw {

// The longest input coded here.
inline constexpr std::size_t kSmallStringsLimit = 1024;

// The room the codes of `n` bytes need: a code of at most 16 bits a byte, and eight bytes of
// slack for whole-word writes.
constexpr std::size_t longestSmallCodes(std::size_t n) { return 2 * n + 8; }

class SmallStringEncoder {
 public:
  SmallStringEncoder();
  SmallStringEncoder(const SmallStringEncoder&) = delete;
  SmallStringEncoder& operator=(const SmallStringEncoder&) = delete;

  // Writes the codes of the `n` (at most kSmallStringsLimit) bytes at `bytes`, in seeding
  // `mode`, to `out`, which has room for longestSmallCodes(n) bytes, and returns their end:
  // the codes StringCompressor writes behind its 4-byte count when fed the same bytes and
  // finished. Returns null when a byte lies outside the mode's set, which sets an engine's
  // status.
  std::uint8_t* encode(std::uint16_t mode, const std::uint8_t* bytes, std::size_t n,
                       std::uint8_t* out);

 private:
  // Every code an input can reach: the seeded ones (at most 256) and one learned per byte;
  // 11 bits hold each.
  static constexpr std::size_t kMaxCodes = 256 + kSmallStringsLimit;
  // Later children: at most one per learned code, so the table stays at most half full.
  static constexpr std::size_t kSlots = 2 * kSmallStringsLimit;
  // Entries made for an earlier input read as empty without being cleared: each carries the
  // generation of its input in its top bits, above 20 bits of content.
  static constexpr std::uint32_t kGenerationShift = 20;
  static constexpr std::uint32_t kLastGeneration = (1u << (32 - kGenerationShift)) - 1;
  struct Slot {
    std::uint32_t tag;  // generation, parent << 8, byte
    std::uint16_t child;
  };

  // Starts the next input: a new generation, and once every generation has been used, the
  // tables emptied for real.
  void nextGeneration();
  // encode in one seeding, whose tables then lie at fixed places.
  template <int kMode>
  std::uint8_t* encodeIn(const std::uint8_t* bytes, std::size_t n, std::uint8_t* out);
  // Where encodeIn stands at a byte: the byte `p`, the codes written so far, the next code
  // to give, the match and the learning cursor; ok is false once a byte lies outside the set.
  struct Chain {
    const std::uint8_t* p;
    std::uint16_t* written;
    std::uint32_t next;
    std::uint16_t cur;
    std::uint16_t cursor;
    bool ok;
  };
  // Runs encodeIn's steps from `at`, where the match and the cursor are each one byte long,
  // p[-1] and p[-2], while they stay so, and returns where it stopped: at the end, before a
  // step whose match grows, or after a step whose cursor took its byte. Either way the
  // match that goes on there began at p[-1].
  template <int kMode>
  Chain runChain(Chain at, const std::uint8_t* end);
  // The child of learned node `parent`, whose hint is `hint`, for b; or kNoNode.
  std::uint16_t learnedChild(std::uint32_t hint, std::uint16_t parent, std::uint8_t b) const;
  // Makes `code` the child of learned node `parent`, whose hint is `hint`, for b.
  void addLearnedChild(std::uint32_t hint, std::uint16_t parent, std::uint8_t b,
                       std::uint16_t code);
  // Writes the codes of the last input, codes_ to `end`, at their widths: `width` up to the
  // first code noted in widenAt_, one bit more from there on, and so on.
  std::uint8_t* pack(const std::uint16_t* end, std::uint32_t width, std::uint8_t* out) const;
  std::uint32_t tagOf(std::uint16_t parent, std::uint8_t b) const {
    return generation_ << kGenerationShift | std::uint32_t{parent} << 8 | b;
  }
  static std::uint32_t slotOf(std::uint32_t tag) { return (tag * 0x9E3779B1u) >> 21; }

  // Of each seeding mode: the code of each byte's top-level node (or kNoNode), the number of
  // seeded codes and the width of the first code written.
  std::uint16_t topLevel_[4][256];
  std::uint32_t seedCount_[4];
  std::uint32_t seedWidth_[4];
  std::uint32_t generation_ = 0;
  // The children of the seeded nodes, whose codes are below 256 in every mode, in a row of
  // 256 each: [parent << 8 | byte] -> the generation and the child's code. Most lookups of a
  // short input start at a seeded node and cost one read here.
  std::unique_ptr<std::uint32_t[]> rows_;
  // [learned code]: the node's first child (or none) in one word: the generation, the child's
  // byte << 12, kMoreChildren when the node has later children, and the child's code. Later
  // children go into the slots.
  std::uint32_t hints_[kMaxCodes];
  Slot slots_[kSlots];
  // The codes of the input, in order, before they are packed; and where the width grew: the
  // index in codes_ of the first code written one bit wider, for each bit the width grew.
  std::uint16_t codes_[kSmallStringsLimit];
  std::uint16_t widenAt_[16];
  std::size_t widenCount_ = 0;
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_SMALL_STRING_ENCODER_H_
