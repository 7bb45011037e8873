// What the one-pass route gives out: the data file (header, index and entry blocks, with the
// compressed payloads put in their places) and the progress lines of pass two.
#include <charconv>
#include <cstring>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "driver/one_pass.h"

namespace mrnx::driver {
namespace {

// The data file's target; the pieces come in large writes.
class TargetSink final : public PieceSink {
 public:
  explicit TargetSink(fileio::OutputTarget& target) : target_(target) {}
  void put(std::string_view bytes) override { target_.write(bytes); }

 private:
  fileio::OutputTarget& target_;
};

}  // namespace

void writeHead(const OnePassOutput& output, OutputBlock* head) {
  const auto entries = static_cast<std::uint32_t>(output.entryStarts.size());
  const auto blocksAt = static_cast<std::uint32_t>(datafile::indexEnd(entries));
  char* at = head->room(blocksAt);
  datafile::encodeLe32(at, static_cast<std::uint32_t>(output.version));
  datafile::encodeLe32(at + 4, entries);
  at += datafile::kHeaderSize;
  if (output.payloads == nullptr) {
    for (const std::uint32_t start : output.entryStarts) {
      datafile::encodeLe32(at, blocksAt + start);
      at += datafile::kSlotSize;
    }
  } else {
    // An entry starts later by every payload before it.
    DeferredPayloads::Shift shift(*output.payloads);
    for (const std::uint32_t start : output.entryStarts) {
      datafile::encodeLe32(at, static_cast<std::uint32_t>(blocksAt + shift.moved(start)));
      at += datafile::kSlotSize;
    }
  }
  head->used(at);
}

void putBlocks(OnePassOutput& output, PieceSink& sink) {
  const std::string_view held = output.blocks.bytes();
  if (output.payloads == nullptr) {
    sink.put(held);
  } else if (output.payloads->streamed()) {
    // Streamed to the writer ahead, which `sink` stands for, the last bytes with them.
    output.payloads->endStream(held);
  } else {
    // The blocks handed off before the first compressed subentry hold no payload.
    output.payloads->putTogether(held, output.blocks.size() - held.size(), sink);
  }
}

void writeDataFile(OnePassOutput& output, PieceSink& sink) {
  OutputBlock head;
  writeHead(output, &head);
  sink.put(head.bytes());
  putBlocks(output, sink);
}

void writeDataFile(OnePassOutput& output, fileio::OutputTarget& target) {
  if (output.payloads == nullptr) {
    // The blocks go in one write: nothing to put in between.
    OutputBlock head;
    writeHead(output, &head);
    target.write(head.bytes());
    target.write(output.blocks.bytes());
    return;
  }
  TargetSink sink(target);
  writeDataFile(output, sink);
}

namespace {

// The start of an entry's progress lines, "n:", kept as text and counted up in place from
// entry to entry, so that no entry number is formatted anew.
class EntryPrefix {
 public:
  // The prefix of entry 0: it is counted up before its first use.
  EntryPrefix() { std::memcpy(text_, "0:", 2); }
  void countUp() {
    std::size_t i = size_ - 1;  // the colon
    while (i-- > 0) {
      if (text_[i] != '9') {
        ++text_[i];
        return;
      }
      text_[i] = '0';
    }
    // All nines: one more digit, a one in front.
    std::memmove(text_ + 1, text_, size_);
    text_[0] = '1';
    ++size_;
  }
  // The prefix, in a buffer of a fixed size that is copied whole.
  static constexpr std::size_t kBuffer = 24;  // the digits of 2^64 - 1 and the colon
  const char* buffer() const { return text_; }
  std::size_t size() const { return size_; }

 private:
  char text_[kBuffer] = {};
  std::size_t size_ = 2;
};

}  // namespace

void printProgressLines(const std::vector<std::uint32_t>& subentryCounts, std::ostream& out) {
  constexpr std::size_t kSize = 1 << 16;
  constexpr std::size_t kLongestLine = 48;  // the prefix buffer and a subentry number
  char buffer[kSize];
  std::size_t used = 0;
  EntryPrefix prefix;
  for (const std::uint32_t count : subentryCounts) {
    prefix.countUp();
    const std::size_t size = prefix.size();
    if (count < 10) {
      // Most entries have fewer than ten subentries: lines of one size, room for all of them
      // made at once.
      if (kSize - used < count * (size + 3) + EntryPrefix::kBuffer) {
        out.write(buffer, static_cast<std::streamsize>(used));
        used = 0;
      }
      char* p = buffer + used;
      for (std::uint32_t m = 1; m <= count; ++m, p += size + 3) {
        std::memcpy(p, prefix.buffer(), EntryPrefix::kBuffer);  // a copy of fixed size
        p[size] = static_cast<char>('0' + m);
        p[size + 1] = ' ';
        p[size + 2] = '\r';
      }
      used = static_cast<std::size_t>(p - buffer);
      continue;
    }
    for (std::uint32_t m = 1; m <= count; ++m) {
      if (kSize - used < kLongestLine) {
        out.write(buffer, static_cast<std::streamsize>(used));
        used = 0;
      }
      char* p = buffer + used;
      std::memcpy(p, prefix.buffer(), EntryPrefix::kBuffer);
      p = std::to_chars(p + size, p + size + 12, m).ptr;
      *p++ = ' ';
      *p++ = '\r';
      used = static_cast<std::size_t>(p - buffer);
    }
  }
  out.write(buffer, static_cast<std::streamsize>(used));
}

}  // namespace mrnx::driver
