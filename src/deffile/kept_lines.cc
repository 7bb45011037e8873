// Packing and walking the lines pass one keeps for pass two.
#include "deffile/kept_lines.h"

#include <cstring>

#include "deffile/byte_scan.h"

namespace mrnx::deffile {

void KeptLinesWriter::keep(const LinePreparer& line) {
  if (!keeps(line)) return;
  const int count = line.count();
  *end_++ = static_cast<char>(line.command());
  *end_++ = static_cast<char>(count);
  // Tokens one separator apart lie back to back in the line buffer, each with its NUL: such a
  // run is copied in one piece.
  for (int i = 1; i < count;) {
    const char* from = line.token(i);
    std::size_t size = line.length(i) + 1;
    for (++i; i < count && line.token(i) == from + size; ++i) size += line.length(i) + 1;
    std::memcpy(end_, from, size);
    end_ += size;
  }
}

bool KeptLinesReader::next() {
  if (at_ == end_) return false;
  command_ = static_cast<Command>(static_cast<unsigned char>(*at_++));
  count_ = static_cast<unsigned char>(*at_++);
  for (int i = 1; i < count_; ++i) {
    tokens_[i] = at_;
    lengths_[i] = static_cast<std::uint32_t>(lengthBefore(at_, end_));
    at_ += lengths_[i] + 1;
  }
  return true;
}

}  // namespace mrnx::deffile
