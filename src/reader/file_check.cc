// The whole-file check: the layout walk in collecting mode, then each framed record's
// payload. A string sequence that does not end in a zero byte cannot come from any definition
// file, so it counts as a fault even though the framing around it is sound.
#include "reader/file_check.h"

#include <optional>

#include "datafile/format.h"
#include "lzw/small_payload_decoder.h"
#include "reader/compressed_payload.h"
#include "reader/layout.h"
#include "reader/type_codes.h"

namespace mrnx::reader {

bool checkDataFile(std::span<const std::uint8_t> bytes, std::vector<Problem>* problems,
                   CheckSummary* summary) {
  *summary = CheckSummary();
  const std::size_t before = problems->size();
  Layout layout;
  (void)scanLayout(bytes, false, &layout, problems);
  lzw::SmallDecoderLease lease;  // for every short LZW payload
  for (const Entry& entry : layout.entries) {
    ++summary->entries;
    for (const Subentry& sub : entry.subentries) {
      ++summary->subentries;
      if (!datafile::isWrittenType(sub.typeCode)) continue;
      std::span<const std::uint8_t> stored = bytes.subspan(sub.payloadOffset(), sub.storedLength);
      // Only the last content byte matters here, so a compressed payload is decoded as a
      // stream, or in the small decoder's own buffer when short, and never held whole.
      std::optional<std::uint8_t> last;
      if (!stored.empty()) last = stored.back();
      if (datafile::isCompressed(sub.typeCode)) {
        if (sub.storedLength < datafile::kUncompressedLengthSize) continue;  // reported by the walk
        // A short LZW payload that decodes soundly is settled at once; any other payload is
        // decoded the general way, which also finds and words the problem.
        const std::size_t after = bytes.size() - sub.payloadOffset() - sub.storedLength;
        if (!soundShortLzw(sub, stored, lease, &last, after)) {
          Problem problem;
          if (!lastDecodedByte(sub, stored, lease, &last, &problem)) {
            problems->push_back(std::move(problem));
            continue;
          }
        }
        ++summary->decoded;
      }
      if (holdsStrings(sub.typeCode) && last.has_value() && *last != 0) {
        Problem problem;
        problem.kind = ProblemKind::kUnterminatedStrings;
        problem.entry = sub.entry;
        problem.subentry = sub.index;
        // The last stored byte of a plain sequence; the payload start of a compressed one.
        problem.offset =
            datafile::isCompressed(sub.typeCode)
                ? sub.payloadOffset()
                : sub.payloadOffset() + static_cast<std::uint64_t>(sub.storedLength) - 1;
        problems->push_back(std::move(problem));
      }
    }
  }
  return problems->size() == before;
}

}  // namespace mrnx::reader
