// A fault found in a data file: what is wrong, where (entry, subentry, byte offset) and the
// numbers that go into its message. The layout scan, the payload decoder and the whole-file
// check all report through it, so every message of the reader has one form and one text table.
#ifndef MRNX_READER_PROBLEM_H_
#define MRNX_READER_PROBLEM_H_

#include <array>
#include <cstdint>
#include <string>

namespace mrnx::reader {

enum class ProblemKind {
  kTruncatedHeader,        // %0 = file size
  kIndexPastEnd,           // %0 = entry count, %1 = bytes the index needs, %2 = file size
  kSlotOutsideFile,        // %0 = slot value, %1 = file size
  kFirstSlotMismatch,      // %0 = slot value, %1 = end of the index
  kSlotOutOfOrder,         // %0 = slot value, %1 = previous entry number, %2 = its slot
  kSlotMismatch,           // %0 = slot value, %1 = previous entry number, %2 = where it ends
  kTruncatedCount,         // %0 = bytes left in the entry
  kTruncatedRecord,        // %0 = bytes left in the entry
  kLengthPastEnd,          // %0 = payload length, %1 = bytes left after the record header
  kUnknownTypeCode,        // %0 = the code
  kShortCompressed,        // %0 = payload length
  kImplausibleLength,      // %0 = uncompressed length, %1 = stream bytes, %2 = most they give
  kDecodeFailed,           // detail = the engine's message
  kDecodedLengthMismatch,  // %0 = bytes decoded, %1 = uncompressed length
  kUnterminatedStrings,    // no numbers
  kTrailingBytes,          // %0 = bytes after the end of the data
};

struct Problem {
  ProblemKind kind = ProblemKind::kTruncatedHeader;
  std::uint32_t entry = 0;     // 1-based; 0 when the fault is in the header
  std::uint32_t subentry = 0;  // 1-based; 0 when the fault is in the entry or the header
  std::uint64_t offset = 0;    // file offset of the faulty field
  std::array<std::uint64_t, 3> values{};
  std::string detail;
};

// "entry 2:1 at offset 30: unknown type code 7", "entry 3 at offset 16: ...", "offset 0: ...".
std::string formatProblem(const Problem& problem);

}  // namespace mrnx::reader

#endif  // MRNX_READER_PROBLEM_H_
