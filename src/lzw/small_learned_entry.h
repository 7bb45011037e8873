// The 64-bit entry the small payload decoder keeps of each learned code: where its string
// first stands in the decoded text, its length, its first child and its next sibling, in
// 16-bit fields from the lowest. Used by small_payload_decoder.cc and small_payload_run.h.
#ifndef MRNX_LZW_SMALL_LEARNED_ENTRY_H_
#define MRNX_LZW_SMALL_LEARNED_ENTRY_H_

#include <cstdint>

namespace mrnx::lzw::small_entry {

inline std::uint32_t originOf(std::uint64_t entry) { return entry & 0xFFFF; }
inline std::uint32_t lengthOf(std::uint64_t entry) { return (entry >> 16) & 0xFFFF; }
inline std::uint32_t firstChildOf(std::uint64_t entry) { return (entry >> 32) & 0xFFFF; }
inline std::uint32_t nextSiblingOf(std::uint64_t entry) {
  return static_cast<std::uint32_t>(entry >> 48);
}
inline std::uint64_t learnedEntry(std::uint32_t origin, std::uint32_t length,
                                  std::uint32_t sibling) {
  return origin | std::uint64_t{length} << 16 | std::uint64_t{sibling} << 48;
}

}  // namespace mrnx::lzw::small_entry

#endif  // MRNX_LZW_SMALL_LEARNED_ENTRY_H_
