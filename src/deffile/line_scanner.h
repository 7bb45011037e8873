// LineScanner: the taken lines of a definition text held in memory (a mapped file, read only),
// for the compiler's one-pass route. Each line is tokenized once, in place and without a copy
// when it is plain (printable bytes, blanks, tabs, quotes without escapes, a CR LF end); any
// other line is put through text mode and the tokenizer in a line buffer, as LinePreparer
// does. Blank, comment and skipped conditional lines are passed over (a watch may be told of
// each condition); line numbers are not kept.
#ifndef MRNX_DEFFILE_LINE_SCANNER_H_
#define MRNX_DEFFILE_LINE_SCANNER_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "deffile/byte_scan.h"
#include "deffile/commands.h"
#include "deffile/conditional_filter.h"
#include "deffile/line_preparer.h"
#include "deffile/line_reader.h"
#include "deffile/symbols.h"
#include "deffile/tokenizer.h"

namespace mrnx::deffile {

// Told the symbol of every line with a condition, taken or skipped, as the scanner meets it.
class ConditionWatch {
 public:
  virtual void conditionSymbol(std::string_view symbol) = 0;

 protected:
  ~ConditionWatch() = default;
};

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

  // How far into the text reading has come, and where the text ends (at a Ctrl-Z byte, once
  // reading has come to it).
  const char* position() const { return at_; }
  const char* end() const { return end_; }
  // Moves the reading on to `next`, the start of a line, past lines read some other way.
  void moveTo(const char* next) { at_ = next; }

  // Tells `watch` of every condition from here on (null: of none).
  void watchConditions(ConditionWatch* watch) { conditions_ = watch; }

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
  ConditionWatch* conditions_ = nullptr;
  Command command_ = Command::kUnknown;
  int count_ = 0;
  int first_ = 0;       // 2 when the line's first two tokens are its condition, else 0
  bool plain_ = false;  // the line was split in place
  const char* tokens_[kMaxTokens];
  std::uint32_t lengths_[kMaxTokens];
  char buffer_[kLineBufferSize + kTokenizerSlack];
};

// The hot part of the scanner is inline: the one-pass route runs it for every line.

namespace detail {

// The most characters a line holds before its line end.
constexpr std::size_t kLongestLine = kLineBufferSize - 2;
// A plain line is read eight bytes at a time up to a word past its longest length, so only a
// line that starts at least this far before the end of the text is read in place.
constexpr std::ptrdiff_t kPlainReach = 128;

inline std::uint64_t wordAt(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The command of a token of a plain line, whose first eight bytes can always be read.
inline Command classifyPlain(const char* token, std::size_t length) {
  const std::uint64_t keep = length >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << 8 * length) - 1;
  return classifyCommandWord(detail::wordAt(token) & keep, length);
}

inline std::size_t firstFlagged(std::uint64_t flags) {
  return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

}  // namespace detail

inline bool LineScanner::tokenizePlain() {
  if (!kWordScan || end_ - at_ < detail::kPlainReach) return false;
  const char* p = at_;
  // Past this point the line is too long, or holds carriage returns that text mode drops
  // (other than one before its line end): the buffered reading decides.
  const char* const limit = at_ + detail::kLongestLine + 1;
  int count = 0;
  for (;;) {
    const auto c = static_cast<unsigned char>(*p);
    if (c <= ' ') {
      if (c == ' ' || c == '\t') {
        if (++p > limit) return false;
        continue;
      }
      if (c == '\n') break;
      // A line ended by CR LF, whose carriage return text mode drops.
      if (c == '\r' && p[1] == '\n') break;
      return false;
    }
    const char* start = p;
    if (c == '"' || c == '\'') {
      // A quoted token without escapes: up to its closing quote, or to the line end when it
      // is never closed. Tabs are part of it; any other control byte is not plain.
      start = ++p;
      for (;;) {
        const std::uint64_t word = detail::wordAt(p);
        const std::uint64_t flags =
            flagByte(word, c) | flagByte(word, '\\') | flagByte(word, '^') | flagBelow(word, 0x20);
        if (flags == 0) {
          p += 8;
        } else {
          p += detail::firstFlagged(flags);
          if (*p != '\t') break;
          ++p;
        }
        if (p > limit) return false;
      }
      const bool lineEnd = *p == '\n' || (*p == '\r' && p[1] == '\n');
      if (static_cast<unsigned char>(*p) != c && !lineEnd) return false;
      tokens_[count] = start;
      lengths_[count++] = static_cast<std::uint32_t>(p - start);
      if (!lineEnd) ++p;
      continue;
    }
    // A plain token: up to the first blank or control byte.
    for (;;) {
      if (const std::uint64_t flags = flagBelow(detail::wordAt(p), '!'); flags != 0) {
        p += detail::firstFlagged(flags);
        break;
      }
      p += 8;
      if (p > limit) return false;
    }
    tokens_[count] = start;
    lengths_[count++] = static_cast<std::uint32_t>(p - start);
  }
  if (static_cast<std::size_t>(p - at_) > detail::kLongestLine) return false;
  count_ = count;
  at_ = p + (*p == '\r' ? 2 : 1);
  plain_ = true;
  return true;
}

inline LineKind LineScanner::nextTaken() {
  for (;;) {
    if (at_ >= end_) return LineKind::kEnd;
    first_ = 0;
    if (!tokenizePlain() && !tokenizeBuffered()) return LineKind::kTooLong;
    if (count_ == 0 || (lengths_[0] > 0 && tokens_[0][0] == ';')) continue;
    // Only a first token that starts with I or i can be a condition keyword.
    if (count_ >= 2 && (tokens_[0][0] | 0x20) == 'i') {
      const Condition condition = conditionOf(token(0), token(1), count_, symbols_);
      if (condition != Condition::kNone && conditions_ != nullptr) {
        conditions_->conditionSymbol(token(1));
      }
      if (condition == Condition::kFails) continue;
      if (condition == Condition::kHolds) {
        first_ = 2;
        count_ -= 2;
      }
    }
    command_ = count_ == 0 ? Command::kUnknown
               : plain_    ? detail::classifyPlain(tokens_[first_], lengths_[first_])
                           : classifyCommand(tokens_[first_], lengths_[first_]);
    return LineKind::kTaken;
  }
}

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_LINE_SCANNER_H_
