// The taken lines of a definition file as pass one keeps them for pass two, so that every line
// is read, tokenized, filtered and classified once. KeptLinesWriter packs each taken line that
// names a command (its command, its token count and its tokens after the first) over the
// front of the definition text the line came from; KeptLinesReader walks them in order.
#ifndef MRNX_DEFFILE_KEPT_LINES_H_
#define MRNX_DEFFILE_KEPT_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "deffile/commands.h"
#include "deffile/line_preparer.h"
#include "deffile/tokenizer.h"

namespace mrnx::deffile {

// A kept line is its command byte, its token count byte, then tokens 1 to count-1, each with
// its NUL. The first token is not kept: its command says all that pass two needs of it.
// Because every command keyword has at least two letters and every later token is preceded
// by at least one byte of the line that is not kept (a separator or a quote), a kept line is
// never longer than the line with its line end, so packing it over the text already read
// never reaches a line not yet read.
class KeptLinesWriter {
 public:
  // `text` is the definition text the lines are read from; its front is overwritten.
  explicit KeptLinesWriter(char* text) : start_(text), end_(text) {}

  // Keeps the taken line `line` holds. A line without a command is not kept: pass one
  // refuses a file that has one, so pass two never reads its kept lines.
  void keep(const LinePreparer& line);
  // Whether keep() keeps the taken line `line`.
  static bool keeps(const LinePreparer& line) { return line.command() != Command::kUnknown; }

  // Every line kept so far.
  std::string_view kept() const { return std::string_view(start_, end_ - start_); }

 private:
  char* start_;
  char* end_;
};

class KeptLinesReader {
 public:
  explicit KeptLinesReader(std::string_view kept) : at_(kept.data()), end_(at_ + kept.size()) {}

  // Moves to the next kept line; false after the last.
  [[nodiscard]] bool next();

  Command command() const { return command_; }
  int count() const { return count_; }
  // Token i of the line, for i from 1 to count()-1.
  const char* token(int i) const { return tokens_[i]; }
  std::string_view tokenText(int i) const { return std::string_view(tokens_[i], lengths_[i]); }

 private:
  const char* at_;
  const char* end_;
  Command command_ = Command::kUnknown;
  int count_ = 0;
  const char* tokens_[kMaxTokens] = {};
  std::uint32_t lengths_[kMaxTokens] = {};
};

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_KEPT_LINES_H_
