// Reading, tokenizing, filtering and classifying definition lines.
#include "deffile/line_preparer.h"

#include "deffile/byte_scan.h"
#include "deffile/conditional_filter.h"

namespace mrnx::deffile {

// Prepares definition text one line per call. readLine() copies a line into buffer_ and splits it
// there, so the next call overwrites the tokens. A condition is dropped by moving first_, and
// nextTaken() repeats readLine() until a line counts or reading stops. After kTooLong, pos_ stands
// inside the long line.
LineKind LinePreparer::readLine() {
  first_ = 0;
  count_ = 0;
  command_ = Command::kUnknown;
  const std::size_t left = text_.size() - pos_;
  if (left == 0) {
    lineText_ = {};
    return kind_ = LineKind::kEnd;
  }
  ++number_;
  // At most 89 characters fit the buffer with its NUL: 88, and the line end.
  const char* start = text_.data() + pos_;
  const std::size_t take = left < kLineBufferSize - 1 ? left : kLineBufferSize - 1;
  const std::size_t length = copyUntil(buffer_, start, take, '\n');
  // A line end lies within the bytes taken: 88 characters give length 88 against take 89, and the
  // + 1 steps over it.
  if (length < take) {
    pos_ += length + 1;
  } else {
    pos_ += take;
    // A full 89 bytes without a line end is too long; a smaller take is the last line, ended by
    // the text itself.
    if (take == kLineBufferSize - 1) {
      lineText_ = std::string_view(start, take);
      return kind_ = LineKind::kTooLong;
    }
  }
  lineText_ = std::string_view(start, length);
  buffer_[length] = '\0';

  count_ = tokenizeBufferedLine(tokens_, lengths_, buffer_);
  if (count_ == 0) return kind_ = LineKind::kBlank;
  if (tokens_[0][0] == ';') return kind_ = LineKind::kComment;
  // Only a first token that starts with I or i can be a condition keyword.
  const Condition condition =
      (tokens_[0][0] | 0x20) == 'i' ? conditionOf(tokens_, count_, symbols_) : Condition::kNone;
  if (condition != Condition::kNone) {
    first_ = 2;
    count_ -= 2;
  }
  // Skipped lines are classified too; count_ is 0 when the condition was the whole line.
  if (count_ > 0) command_ = classifyCommand(tokens_[first_], lengths_[first_]);
  return kind_ = condition == Condition::kFails ? LineKind::kSkipped : LineKind::kTaken;
}

void LinePreparer::skipRestOfLine() {
  const std::size_t left = text_.size() - pos_;
  const void* lineEnd = std::memchr(text_.data() + pos_, '\n', left);
  // After a line of exactly 89 characters only its line end is passed.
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
