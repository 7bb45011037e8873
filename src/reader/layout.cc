// The layout walk. Slots are checked against the end of the entry before them; an entry is
// walked only from a slot at or beyond everything walked so far, so overlapping slots cannot
// make the walk quadratic, and each record consumes at least 6 bytes, so it always ends. For a
// faulty slot the block is also tried from where the previous entry ends, within a budget of
// twice the file's size over the whole walk.
#include "reader/layout.h"

#include <algorithm>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "reader/type_codes.h"

namespace mrnx::reader {
namespace {

Problem makeProblem(ProblemKind kind, std::uint32_t entry, std::uint32_t subentry,
                    std::uint64_t offset, std::uint64_t v0 = 0, std::uint64_t v1 = 0,
                    std::uint64_t v2 = 0) {
  Problem p;
  p.kind = kind;
  p.entry = entry;
  p.subentry = subentry;
  p.offset = offset;
  p.values = {v0, v1, v2};
  return p;
}

class Scanner {
 public:
  Scanner(std::span<const std::uint8_t> bytes, bool stopAtFirst, Layout* layout,
          std::vector<Problem>* problems)
      : bytes_(bytes),
        size_(bytes.size()),
        stopAtFirst_(stopAtFirst),
        layout_(layout),
        problems_(problems) {}

  bool run();

 private:
  // Records a fault; returns true when the walk must stop.
  bool fail(Problem problem) {
    problems_->push_back(std::move(problem));
    failed_ = true;
    return stopAtFirst_;
  }

  struct Walk {
    Entry entry;
    std::vector<Problem> problems;
    bool complete = false;  // every record was framed
    std::uint64_t end = 0;  // where the block ends, when complete
  };
  // Walks the block of entry `number` from `start`, not reading at or past `limit`.
  Walk walkEntry(std::uint32_t number, std::uint64_t start, std::uint64_t limit) const;

  std::span<const std::uint8_t> bytes_;
  std::uint64_t size_;
  bool stopAtFirst_;
  Layout* layout_;
  std::vector<Problem>* problems_;
  bool failed_ = false;
  std::uint64_t trialBudget_ = 0;  // bytes left for trial walks
};

Scanner::Walk Scanner::walkEntry(std::uint32_t number, std::uint64_t start,
                                 std::uint64_t limit) const {
  Walk walk;
  walk.entry.number = number;
  walk.entry.offset = static_cast<std::uint32_t>(start);
  std::uint64_t pos = start;
  if (pos + datafile::kSubentryCountSize > limit) {
    walk.problems.push_back(makeProblem(ProblemKind::kTruncatedCount, number, 0, pos, limit - pos));
    return walk;
  }
  std::uint32_t count = datafile::decodeLe32(bytes_.data() + pos);
  pos += datafile::kSubentryCountSize;
  walk.entry.subentries.reserve(
      std::min<std::uint64_t>(count, (limit - pos) / datafile::kRecordHeaderSize));
  for (std::uint32_t k = 1; k <= count; ++k) {
    if (pos + datafile::kRecordHeaderSize > limit) {
      walk.problems.push_back(
          makeProblem(ProblemKind::kTruncatedRecord, number, k, pos, limit - pos));
      return walk;
    }
    Subentry sub;
    sub.entry = number;
    sub.index = k;
    sub.recordOffset = static_cast<std::uint32_t>(pos);
    sub.typeCode = datafile::decodeLe16(bytes_.data() + pos);
    sub.storedLength = datafile::decodeLe32(bytes_.data() + pos + datafile::kLengthOffset);
    std::uint64_t payloadEnd = pos + datafile::kPayloadOffset + sub.storedLength;
    if (payloadEnd > limit) {
      walk.problems.push_back(makeProblem(ProblemKind::kLengthPastEnd, number, k,
                                          pos + datafile::kLengthOffset, sub.storedLength,
                                          limit - pos - datafile::kPayloadOffset));
      return walk;
    }
    if (!datafile::isWrittenType(sub.typeCode)) {
      walk.problems.push_back(
          makeProblem(ProblemKind::kUnknownTypeCode, number, k, pos, sub.typeCode));
    } else if (datafile::isCompressed(sub.typeCode)) {
      if (sub.storedLength < datafile::kUncompressedLengthSize) {
        walk.problems.push_back(makeProblem(ProblemKind::kShortCompressed, number, k,
                                            pos + datafile::kLengthOffset, sub.storedLength));
      } else {
        sub.uncompressedLength =
            datafile::decodeLe32(bytes_.data() + pos + datafile::kPayloadOffset);
      }
    } else {
      sub.uncompressedLength = sub.storedLength;
    }
    walk.entry.subentries.push_back(sub);
    pos = payloadEnd;
  }
  walk.complete = true;
  walk.end = pos;
  return walk;
}

bool Scanner::run() {
  if (size_ < datafile::kHeaderSize) {
    fail(makeProblem(ProblemKind::kTruncatedHeader, 0, 0, 0, size_));
    return false;
  }
  layout_->version =
      static_cast<std::int32_t>(datafile::decodeLe32(bytes_.data() + datafile::kVersionOffset));
  layout_->entryCount = datafile::decodeLe32(bytes_.data() + datafile::kEntryCountOffset);
  const std::uint64_t count = layout_->entryCount;
  const std::uint64_t indexEnd = datafile::indexEnd(count);
  if (indexEnd > size_) {
    fail(makeProblem(ProblemKind::kIndexPastEnd, 0, 0, datafile::kEntryCountOffset, count,
                     datafile::kSlotSize * count, size_));
    return false;
  }
  layout_->entries.reserve(count);
  trialBudget_ = 2 * size_;
  auto slotOf = [&](std::uint64_t n) -> std::uint64_t {
    return datafile::decodeLe32(bytes_.data() + datafile::slotOffset(n));
  };

  bool previousKnown = true;  // the previous entry's end is known
  std::uint64_t previousEnd = indexEnd;
  std::uint64_t walked = indexEnd;  // everything before this was walked already
  for (std::uint64_t n = 1; n <= count; ++n) {
    const auto number = static_cast<std::uint32_t>(n);
    const std::uint64_t slotAt = datafile::slotOffset(n);
    const std::uint64_t slot = slotOf(n);
    bool usable = true;
    bool slotFaulty = true;
    if (slot >= size_) {
      usable = false;
      if (fail(makeProblem(ProblemKind::kSlotOutsideFile, number, 0, slotAt, slot, size_))) {
        return false;
      }
    } else if (n == 1 && slot != indexEnd) {
      if (fail(makeProblem(ProblemKind::kFirstSlotMismatch, number, 0, slotAt, slot, indexEnd))) {
        return false;
      }
    } else if (n > 1 && slot <= slotOf(n - 1)) {
      if (fail(makeProblem(ProblemKind::kSlotOutOfOrder, number, 0, slotAt, slot, n - 1,
                           slotOf(n - 1)))) {
        return false;
      }
    } else if (n > 1 && previousKnown && slot != previousEnd) {
      if (fail(makeProblem(ProblemKind::kSlotMismatch, number, 0, slotAt, slot, n - 1,
                           previousEnd))) {
        return false;
      }
    } else {
      slotFaulty = false;
    }

    // Where the block ends in a sound file: at the next slot, or at the end of the file.
    std::uint64_t next = n < count ? slotOf(n + 1) : size_;
    auto limitFrom = [&](std::uint64_t start) {
      return next > start && next <= size_ ? next : size_;
    };
    // A trial walk that is clean: complete, faultless, ending where the next entry begins.
    auto cleanFrom = [&](std::uint64_t from) {
      if (trialBudget_ == 0) return false;
      const std::uint64_t limit = limitFrom(from);
      Walk w = walkEntry(number, from, limit);
      trialBudget_ -= std::min(trialBudget_, (w.complete ? w.end : limit) - from);
      return w.complete && w.problems.empty() && w.end == next;
    };

    // A faulty slot may be the only damage: when the block walks cleanly from where the
    // previous entry ends, that is where it lies, and nothing else is reported for it.
    std::uint64_t start = slot;
    bool walkIt = usable && slot >= walked;
    if (slotFaulty && previousKnown && previousEnd < size_) {
      bool fromSlotClean = walkIt && cleanFrom(slot);
      if (!fromSlotClean && cleanFrom(previousEnd)) {
        start = previousEnd;
        walkIt = true;
      }
    }
    previousKnown = false;
    if (!walkIt) continue;

    const std::uint64_t limit = limitFrom(start);
    Walk walk = walkEntry(number, start, limit);
    layout_->entries.push_back(std::move(walk.entry));
    for (Problem& p : walk.problems) {
      if (fail(std::move(p))) return false;
    }
    walked = walk.complete ? walk.end : limit;
    if (walk.complete) {
      previousKnown = true;
      previousEnd = walk.end;
      if (n == count && walk.end != size_) {
        fail(makeProblem(ProblemKind::kTrailingBytes, 0, 0, walk.end, size_ - walk.end));
      }
    }
  }
  if (count == 0 && size_ != datafile::kHeaderSize) {
    fail(makeProblem(ProblemKind::kTrailingBytes, 0, 0, datafile::kHeaderSize,
                     size_ - datafile::kHeaderSize));
  }
  return !failed_;
}

}  // namespace

bool scanLayout(std::span<const std::uint8_t> bytes, bool stopAtFirst, Layout* layout,
                std::vector<Problem>* problems) {
  *layout = Layout();
  Scanner scanner(bytes, stopAtFirst, layout, problems);
  return scanner.run();
}

}  // namespace mrnx::reader
