// LineScanner: the taken lines of a definition text held in memory (a mapped file, read only),
// for the compiler's one-pass route. Each line is tokenized once, in place and without a copy
// when it is plain (printable bytes, blanks, tabs, quotes without escapes); any other line is
// put through text mode and the tokenizer in a line buffer, as LinePreparer does. Blank,
// comment and skipped conditional lines are passed over; line numbers are not kept.
#ifndef MRNX_DEFFILE_LINE_SCANNER_H_
#define MRNX_DEFFILE_LINE_SCANNER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "deffile/commands.h"
#include "deffile/line_preparer.h"
#include "deffile/line_reader.h"
#include "deffile/symbols.h"
#include "deffile/tokenizer.h"

namespace mrnx::deffile {

class LineScanner {
 public:
  // `text` is the raw file, before text mode; it and `symbols` must outlive the scanner.
  LineScanner(std::string_view text, const SymbolList& symbols)
      : at_(text.data()), end_(text.data() + text.size()), symbols_(symbols) {}
  LineScanner(const LineScanner&) = delete;
  LineScanner& operator=(const LineScanner&) = delete;

  // Reads forward to the next taken line: kTaken, or kEnd, or kTooLong for a line of more
  // than 88 characters (reading stops there).
  LineKind nextTaken();

  // The taken line: its command (kUnknown when its first token after the condition is none,
  // or when a condition was all it held), its token count after the condition, and token i.
  // Tokens stay valid until the next line is read.
  Command command() const { return command_; }
  int count() const { return count_; }
  std::string_view token(int i) const {
    return std::string_view(tokens_[first_ + i], lengths_[first_ + i]);
  }

  // How far into the text reading has come.
  const char* position() const { return at_; }

 private:
  // Splits the line at at_ in place, or returns false when it is not a plain line or when it
  // lies too near the end of the text to be read a word at a time.
  bool tokenizePlain();
  // Splits the line at at_ the way LinePreparer does: text mode into the line buffer, then
  // the tokenizer. False for a line too long.
  bool tokenizeBuffered();

  const char* at_;   // where the next line starts
  const char* end_;  // the end of the text; a Ctrl-Z byte moves it there
  const SymbolList& symbols_;
  Command command_ = Command::kUnknown;
  int count_ = 0;
  int first_ = 0;  // 2 when the line's first two tokens are its condition, else 0
  const char* tokens_[kMaxTokens];
  std::uint32_t lengths_[kMaxTokens];
  char buffer_[kLineBufferSize + kTokenizerSlack];
};

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_LINE_SCANNER_H_
