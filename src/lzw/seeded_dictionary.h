// SeededDictionary: the LZW dictionary as it stands right after seeding, one per seeding
// mode. Every engine starts by copying the one of its mode instead of making each seeded node
// anew. Built once, on first use, and never changed afterwards, so engines on any number of
// threads read it at once. Used by CompressionEngine::reset.
#ifndef MRNX_LZW_SEEDED_DICTIONARY_H_
#define MRNX_LZW_SEEDED_DICTIONARY_H_

#include <cstdint>
#include <vector>

#include "lzw/comp_node.h"

namespace mrnx::lzw {

struct SeededDictionary {
  // The root (byte 0, code 0), then a top-level node for each seeded byte in ascending byte
  // order, code k at index k; none has a child.
  std::vector<CompNode> nodes;
  std::uint16_t topLevel[256];  // code of each byte's top-level node, or kNoNode
  std::uint16_t codeWidth;      // the width once the highest seeded code was given
};

// The seeded dictionary of `mode`; any mode other than 1, 2 or 3 seeds like mode 0.
const SeededDictionary& seededDictionary(std::uint16_t mode);

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_SEEDED_DICTIONARY_H_
