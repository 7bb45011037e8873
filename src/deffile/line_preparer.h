// LinePreparer: the one way a definition line is prepared, used by pass one, pass two's body
// reader, the dependency scan and the checker. It reads each line of the text (already in text
// mode) into the 90-byte line buffer, tokenizes it in place, puts it through the IF/IFNOT
// filter and classifies its command keyword once. Callers differ only in which kinds of line
// they pass over and in what they do with a line too long.
#ifndef MRNX_DEFFILE_LINE_PREPARER_H_
#define MRNX_DEFFILE_LINE_PREPARER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "deffile/commands.h"
#include "deffile/line_reader.h"
#include "deffile/symbols.h"
#include "deffile/tokenizer.h"

namespace mrnx::deffile {

// What a line turned out to be once prepared.
enum class LineKind {
  kEnd,      // no line was left: nothing else is valid
  kTooLong,  // more than 88 characters before the line end; only number() and text() are valid
  kBlank,    // no tokens: empty, or white space only
  kComment,  // the first token begins with ';'
  kSkipped,  // its IF or IFNOT condition does not hold
  kTaken,    // a line that counts: pass one checks it, pass two compiles it
};

class LinePreparer {
 public:
  // `text` and `symbols` must outlive the preparer.
  LinePreparer(std::string_view text, const SymbolList& symbols) : text_(text), symbols_(symbols) {}
  LinePreparer(const LinePreparer&) = delete;
  LinePreparer& operator=(const LinePreparer&) = delete;

  // Reads and prepares the next line, whatever it holds. A line too long is not tokenized,
  // and reading on after it would take the rest of that line as a line of its own.
  LineKind readLine();

  // After a line too long: passes over the rest of that line, up to and including its line
  // end, so that reading goes on with the next line of the text. Used by the checker, which
  // reports the line and reads on where the compiler stops.
  void skipRestOfLine();

  // Reads forward to the next taken line, passing over blank, comment and skipped lines.
  // False at the end of the text and at a line too long; kind() tells which.
  [[nodiscard]] bool nextTaken();

  LineKind kind() const { return kind_; }
  // The number of the line last read, counted from 1 over every line of the text.
  long long number() const { return number_; }
  // The line last read as it stands in the text, without its line end; for messages that
  // quote the line and for carets under its tokens.
  std::string_view text() const { return lineText_; }

  // The tokens of the line after its condition (all of them when it has none). A taken line
  // whose condition was all it held has count() 0. Tokens are NUL-terminated and stay valid
  // until the next line is read.
  int count() const { return count_; }
  const char* token(int i) const { return tokens_[first_ + i]; }
  std::size_t length(int i) const { return lengths_[first_ + i]; }
  std::string_view tokenText(int i) const { return std::string_view(token(i), length(i)); }
  // Where token i starts in text(): the offset of its first character, for a quoted token
  // the character after the opening quote.
  int column(int i) const { return static_cast<int>(tokens_[first_ + i] - buffer_); }

  // The command keyword of the line: its first token after the condition, classified once.
  // kUnknown when that token is no keyword, is a comment, or when nothing follows the
  // condition.
  Command command() const { return command_; }
  // The token command() was read from, as written; when a condition was the whole line,
  // the keyword IF or IFNOT, which names no command.
  const char* commandToken() const { return tokens_[count_ > 0 ? first_ : 0]; }
  int commandColumn() const { return static_cast<int>(commandToken() - buffer_); }
  // Whether the line holds anything after its condition that is no comment. A taken line
  // without it counts in pass one (as an unknown command) and is passed over by pass two.
  bool hasCommand() const { return count_ > 0 && token(0)[0] != ';'; }

  // Whether the line begins with a condition, IF or IFNOT and a symbol; its symbol.
  bool conditional() const { return first_ != 0; }
  const char* conditionSymbol() const { return tokens_[1]; }
  int conditionColumn() const { return static_cast<int>(tokens_[1] - buffer_); }

 private:
  std::string_view text_;
  const SymbolList& symbols_;
  std::size_t pos_ = 0;  // where the next line starts in text_
  LineKind kind_ = LineKind::kEnd;
  long long number_ = 0;
  std::string_view lineText_;
  char buffer_[kLineBufferSize + kTokenizerSlack] = {};
  char* tokens_[kMaxTokens];
  std::uint32_t lengths_[kMaxTokens];
  int first_ = 0;  // 2 when the line's first two tokens are its condition, else 0
  int count_ = 0;
  Command command_ = Command::kUnknown;
};

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_LINE_PREPARER_H_
