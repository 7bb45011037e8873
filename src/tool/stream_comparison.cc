// The comparing stream buffer. Bytes gather in a small put area and are compared when it
// fills, on a seek and at the end, so an engine writes through it at the cost of a memcmp.
#include "tool/stream_comparison.h"

#include <algorithm>
#include <cstring>

namespace mrnx::tool {

StreamComparison::StreamComparison(std::span<const std::uint8_t> expected, std::size_t from)
    : expected_(expected), from_(from) {
  setp(buffer_, buffer_ + kBufferSize);
}

void StreamComparison::markDifference(std::size_t at) {
  if (!differs_ || at < firstDifference_) firstDifference_ = at;
  differs_ = true;
}

void StreamComparison::compareWaiting() {
  const auto waiting = static_cast<std::size_t>(pptr() - pbase());
  // The waiting bytes cover [base_, base_ + waiting); those below from_ are not compared, and
  // those at or past the end of the expected bytes are extra.
  const std::size_t skip = from_ > base_ ? std::min(from_ - base_, waiting) : 0;
  const std::size_t stop = std::max(std::min(base_ + waiting, expected_.size()), base_ + skip);
  const char* written = pbase();
  for (std::size_t pos = base_ + skip; pos < stop; ++pos) {
    if (static_cast<std::uint8_t>(written[pos - base_]) != expected_[pos]) {
      markDifference(pos);
      break;
    }
  }
  if (base_ + waiting > std::max(stop, expected_.size())) {
    markDifference(std::max(stop, expected_.size()));
  }
  base_ += waiting;
  end_ = std::max(end_, base_);
  setp(buffer_, buffer_ + kBufferSize);
}

bool StreamComparison::finish() {
  compareWaiting();
  if (end_ != expected_.size()) markDifference(std::min(end_, expected_.size()));
  return !differs_;
}

StreamComparison::int_type StreamComparison::overflow(int_type c) {
  compareWaiting();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int StreamComparison::sync() {
  compareWaiting();
  return 0;
}

StreamComparison::pos_type StreamComparison::seekoff(off_type off, std::ios_base::seekdir dir,
                                                     std::ios_base::openmode which) {
  if ((which & std::ios_base::out) == 0) return pos_type(off_type(-1));
  compareWaiting();
  off_type target = off;
  if (dir == std::ios_base::cur) target += static_cast<off_type>(base_);
  if (dir == std::ios_base::end) target += static_cast<off_type>(end_);
  if (target < 0) return pos_type(off_type(-1));
  base_ = static_cast<std::size_t>(target);
  return pos_type(target);
}

StreamComparison::pos_type StreamComparison::seekpos(pos_type pos, std::ios_base::openmode which) {
  return seekoff(off_type(pos), std::ios_base::beg, which);
}

}  // namespace mrnx::tool
