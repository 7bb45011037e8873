// The message text of every reader fault and the one helper that puts a location in front.
// Placeholders %0 to %2 take Problem::values, %d the detail text.
#include "reader/problem.h"

#include <cstddef>
#include <string_view>

namespace mrnx::reader {
namespace {

struct ProblemText {
  ProblemKind kind;
  std::string_view text;
};

// Rows are found by kind, so their order is free. Each placeholder's number must agree with the
// slot of Problem::values that the enum's comment gives it: kLengthPastEnd with values {500, 12}
// reads "payload length 500 runs past the end of the entry (12 bytes remain)".
constexpr ProblemText kProblemTexts[] = {
    {ProblemKind::kTruncatedHeader, "the file holds %0 bytes, too few for the 8-byte header"},
    {ProblemKind::kIndexPastEnd, "an index of %0 entries needs %1 bytes, the file holds %2"},
    {ProblemKind::kSlotOutsideFile, "index slot holds %0, outside the file of %1 bytes"},
    {ProblemKind::kFirstSlotMismatch, "index slot holds %0, but the index ends at %1"},
    {ProblemKind::kSlotOutOfOrder, "index slot holds %0, not above the slot of entry %1 (%2)"},
    {ProblemKind::kSlotMismatch, "index slot holds %0, but entry %1 ends at %2"},
    {ProblemKind::kTruncatedCount, "the subentry count needs 4 bytes, %0 remain in the entry"},
    {ProblemKind::kTruncatedRecord, "the record header needs 6 bytes, %0 remain in the entry"},
    {ProblemKind::kLengthPastEnd,
     "payload length %0 runs past the end of the entry (%1 bytes remain)"},
    {ProblemKind::kUnknownTypeCode, "unknown type code %0"},
    {ProblemKind::kShortCompressed,
     "compressed payload of %0 bytes is shorter than its 4-byte uncompressed length"},
    {ProblemKind::kImplausibleLength,
     "uncompressed length %0 cannot come from %1 stream bytes (at most %2)"},
    {ProblemKind::kDecodeFailed, "the stream does not decode: %d"},
    {ProblemKind::kDecodedLengthMismatch,
     "the stream decodes to %0 bytes, the uncompressed length says %1"},
    {ProblemKind::kUnterminatedStrings, "the string sequence does not end in a zero byte"},
    {ProblemKind::kTrailingBytes, "the file goes on for %0 bytes after the last entry"},
};

// A linear search through the table. A kind without a row still gives a message, "unknown fault",
// so a new ProblemKind needs its row here.
std::string_view textOf(ProblemKind kind) {
  for (const ProblemText& t : kProblemTexts) {
    if (t.kind == kind) return t.text;
  }
  return "unknown fault";
}

}  // namespace

std::string formatProblem(const Problem& problem) {
  std::string out;
  // Entry 0 stands for a header fault and leaves only the offset. A subentry number is printed
  // only behind an entry number: 2 and 1 give "entry 2:1 at ", 3 and 0 give "entry 3 at ".
  if (problem.entry != 0) {
    out += "entry ";
    out += std::to_string(problem.entry);
    if (problem.subentry != 0) {
      out += ':';
      out += std::to_string(problem.subentry);
    }
    out += " at ";
  }
  out += "offset ";
  out += std::to_string(problem.offset);
  out += ": ";
  std::string_view text = textOf(problem.kind);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      char key = text[i + 1];
      // The digits accepted here are the valid indexes of the three-element values array; the two
      // must change together.
      if (key >= '0' && key <= '2') {
        out += std::to_string(problem.values[static_cast<std::size_t>(key - '0')]);
        // Steps over the key; the loop's own increment then passes the '%'.
        ++i;
        continue;
      }
      if (key == 'd') {
        // The detail is appended whole and not scanned again, so a '%' inside it stays as it is.
        out += problem.detail;
        ++i;
        continue;
      }
    }
    // Also copies a '%' that ends the text or has no known key behind it.
    out += text[i];
  }
  return out;
}

}  // namespace mrnx::reader
