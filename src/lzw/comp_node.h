// CompNode: one entry of the LZW dictionary. The engine keeps all nodes in one pooled array
// indexed by code, so a link is a code and a code finds its node directly; the node with the
// next higher code is simply the next array element, and a node's children are found through
// the engine's child index rather than through lists kept in the nodes.
#ifndef MRNX_LZW_COMP_NODE_H_
#define MRNX_LZW_COMP_NODE_H_

#include <cstdint>

namespace mrnx::lzw {

// A link that reaches no node. Codes stop at 0xFFFE, so 0xFFFF is never a node's code.
inline constexpr std::uint16_t kNoNode = 0xFFFF;

// A node stands for the byte string spelled by the byteValue fields from its top-level
// ancestor down to it. Nodes are made by the engine only and never changed afterwards.
struct CompNode {
  std::uint16_t parent;    // node this one extends; kNoNode for every top-level node
  std::uint16_t code;      // equals the node's place in the pool
  std::uint8_t byteValue;  // last byte of the node's string
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_COMP_NODE_H_
