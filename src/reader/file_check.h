// The whole-file check behind `mrnxtool verify` and the reader's fuzz target: every framing
// invariant of a complete data file, every compressed payload decoding to exactly its
// uncompressed length, and every string sequence ending in its zero byte.
#ifndef MRNX_READER_FILE_CHECK_H_
#define MRNX_READER_FILE_CHECK_H_

#include <cstdint>
#include <span>
#include <vector>

#include "reader/problem.h"

namespace mrnx::reader {

struct CheckSummary {
  std::uint32_t entries = 0;     // entries whose block could be walked
  std::uint32_t subentries = 0;  // records that could be framed
  std::uint32_t decoded = 0;     // compressed payloads that decoded
};

// Appends every fault found to `problems`, in file order for the framing and then per record;
// returns true when there was none. Keeps going after a fault wherever the framing still
// allows it.
[[nodiscard]] bool checkDataFile(std::span<const std::uint8_t> bytes,
                                 std::vector<Problem>* problems, CheckSummary* summary);

}  // namespace mrnx::reader

#endif  // MRNX_READER_FILE_CHECK_H_
