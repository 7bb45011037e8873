// Scanning the taken lines of a definition text: the reading through the line buffer, for
// lines that are not plain. The in-place reading is inline, in the header.
#include "deffile/line_scanner.h"

#include "deffile/text_mode.h"

namespace mrnx::deffile {

bool LineScanner::tokenizeBuffered() {
  std::size_t length = 0;
  const char* p = at_;
  while (p < end_) {
    const char c = *p;
    if (c == kEndOfFileByte) {
      end_ = p;  // nothing after it is read
      break;
    }
    ++p;
    if (c == '\r') continue;
    if (c == '\n') break;
    buffer_[length++] = c;
    if (length > detail::kLongestLine) return false;
  }
  at_ = p;
  plain_ = false;
  buffer_[length] = '\0';
  char* tokens[kMaxTokens];
  count_ = tokenizeBufferedLine(tokens, lengths_, buffer_);
  for (int i = 0; i < count_; ++i) tokens_[i] = tokens[i];
  return true;
}

}  // namespace mrnx::deffile
