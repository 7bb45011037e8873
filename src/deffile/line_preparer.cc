// Reading, tokenizing, filtering and classifying definition lines.
#include "deffile/line_preparer.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "deffile/conditional_filter.h"

namespace mrnx::deffile {
namespace {

// Copies bytes from `source` to `dest` up to the first line end or `size` bytes, whichever
// comes first, and returns the offset of the line end, or `size` when there is none. Eight
// bytes at a time where the byte order lets the first line end of a word be found with
// integer arithmetic; the line end itself may be copied.
std::size_t copyToLineEnd(char* dest, const char* source, std::size_t size) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, source + i, 8);
      std::memcpy(dest + i, &word, 8);
      const std::uint64_t x = word ^ (kOnes * '\n');
      // The lowest byte flagged here is the first line end of the word; bytes above it may be
      // flagged falsely by the borrow, but they are never looked at.
      const std::uint64_t flagged = (x - kOnes) & ~x & kHighBits;
      if (flagged != 0) return i + static_cast<std::size_t>(std::countr_zero(flagged)) / 8;
    }
  }
  for (; i < size; ++i) {
    dest[i] = source[i];
    if (source[i] == '\n') return i;
  }
  return size;
}

}  // namespace

LineKind LinePreparer::readLine() {
  first_ = 0;
  count_ = 0;
  command_ = Command::kUnknown;
  const std::size_t left = text_.size() - pos_;
  if (left == 0) {
    line_text_ = {};
    return kind_ = LineKind::kEnd;
  }
  ++number_;
  // At most 89 characters fit the buffer with its NUL: 88, and the line end.
  const char* start = text_.data() + pos_;
  const std::size_t take = left < kLineBufferSize - 1 ? left : kLineBufferSize - 1;
  const std::size_t length = copyToLineEnd(buffer_, start, take);
  if (length < take) {
    pos_ += length + 1;
  } else {
    pos_ += take;
    if (take == kLineBufferSize - 1) {
      line_text_ = std::string_view(start, take);
      return kind_ = LineKind::kTooLong;
    }
  }
  line_text_ = std::string_view(start, length);
  buffer_[length] = '\0';

  count_ = tokenizeLine(tokens_, lengths_, buffer_);
  if (count_ == 0) return kind_ = LineKind::kBlank;
  if (tokens_[0][0] == ';') return kind_ = LineKind::kComment;
  const Condition condition = conditionOf(tokens_, count_, symbols_);
  if (condition != Condition::kNone) {
    first_ = 2;
    count_ -= 2;
  }
  if (count_ > 0) command_ = classifyCommand(tokens_[first_]);
  return kind_ = condition == Condition::kFails ? LineKind::kSkipped : LineKind::kTaken;
}

void LinePreparer::skipRestOfLine() {
  const std::size_t left = text_.size() - pos_;
  const void* lineEnd = std::memchr(text_.data() + pos_, '\n', left);
  pos_ = lineEnd != nullptr
             ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - text_.data()) + 1
             : text_.size();
}

bool LinePreparer::nextTaken() {
  for (;;) {
    switch (readLine()) {
      case LineKind::kTaken: return true;
      case LineKind::kEnd:
      case LineKind::kTooLong: return false;
      case LineKind::kBlank:
      case LineKind::kComment:
      case LineKind::kSkipped: break;
    }
  }
}

}  // namespace mrnx::deffile
