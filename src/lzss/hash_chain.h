// HashChain: the window positions whose first `KeyBytes` bytes hash alike, newest first. A
// position is put on its chain once all of its key bytes are stored, so every entry that is
// still inside the window starts with the key it was filed under. Entries are stream offsets
// (`at`, counted by the finder's clock); an entry falls out of the window when the clock has
// passed it by more than the window size, and everything behind it on the chain is older
// still, so a walk stops there. Nothing is ever unlinked.
#ifndef MRNX_LZSS_HASH_CHAIN_H_
#define MRNX_LZSS_HASH_CHAIN_H_

#include <cstdint>
#include <cstring>

#include "lzss/match.h"

namespace mrnx::lzss {

template <int KeyBytes, int HashBits>
class HashChain {
 public:
  // Every head starts at offset 0, which the finder's clock keeps out of the window.
  HashChain() {
    std::memset(heads_, 0, sizeof heads_);
    std::memset(next_, 0, sizeof next_);
  }

  // The position at stream offset `at` starts with `key`: its key bytes in the low bytes,
  // the first in the highest place; higher bytes are ignored.
  void insert(std::uint64_t key, std::uint32_t at) {
    std::uint32_t& head = heads_[bucket(key)];
    next_[at & (kWindowSize - 1)] = head;
    head = at;
  }
  // Files `n` positions from stream offset `at` on, all under `key`, as in a run of one byte:
  // each position's next entry is the one before it.
  void insertRepeated(std::uint64_t key, int n, std::uint32_t at) {
    std::uint32_t& head = heads_[bucket(key)];
    next_[at & (kWindowSize - 1)] = head;
    // Up to the end of the ring and from its start on: two runs of consecutive entries.
    const std::uint32_t first = (at + 1) & (kWindowSize - 1);
    const std::uint32_t rest = static_cast<std::uint32_t>(n) - 1;
    const std::uint32_t before = rest < kWindowSize - first ? rest : kWindowSize - first;
    for (std::uint32_t k = 0; k < before; ++k) next_[first + k] = at + k;
    for (std::uint32_t k = before; k < rest; ++k) next_[k - before] = at + k;
    head = at + rest;
  }
  // The newest entry filed under `key`'s hash.
  std::uint32_t head(std::uint64_t key) const { return heads_[bucket(key)]; }
  // The entry filed before `at` under the same hash.
  std::uint32_t next(std::uint32_t at) const { return next_[at & (kWindowSize - 1)]; }

 private:
  static std::uint32_t bucket(std::uint64_t key) {
    key &= ~std::uint64_t{0} >> (64 - 8 * KeyBytes);
    if constexpr (HashBits == 8 * KeyBytes) {
      return static_cast<std::uint32_t>(key);
    } else {
      return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15u) >> (64 - HashBits));
    }
  }

  std::uint32_t heads_[1u << HashBits];
  std::uint32_t next_[kWindowSize];
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_HASH_CHAIN_H_
