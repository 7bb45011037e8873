// Scanning the taken lines of a definition text in place.
#include "deffile/line_scanner.h"

#include <bit>

#include "deffile/byte_scan.h"
#include "deffile/conditional_filter.h"
#include "deffile/text_mode.h"

namespace mrnx::deffile {
namespace {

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

inline std::size_t firstFlagged(std::uint64_t flags) {
  return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

}  // namespace

bool LineScanner::tokenizePlain() {
  if (!kWordScan || end_ - at_ < kPlainReach) return false;
  const char* p = at_;
  // Past this point the line is too long, or holds carriage returns that text mode drops:
  // the buffered reading decides.
  const char* const limit = at_ + kLongestLine + 1;
  int count = 0;
  for (;;) {
    while ((*p == ' ' || *p == '\t') && p < limit) ++p;
    const auto c = static_cast<unsigned char>(*p);
    if (c == '\n') break;
    if (c < 0x20 || p >= limit) return false;
    const char* start = p;
    if (c == '"' || c == '\'') {
      // A quoted token without escapes: up to its closing quote, or to the line end when it
      // is never closed. Tabs are part of it; any other control byte is not plain.
      start = ++p;
      for (;;) {
        const std::uint64_t word = wordAt(p);
        const std::uint64_t flags =
            flagByte(word, c) | flagByte(word, '\\') | flagByte(word, '^') | flagBelow(word, 0x20);
        if (flags == 0) {
          p += 8;
        } else {
          p += firstFlagged(flags);
          if (*p != '\t') break;
          ++p;
        }
        if (p > limit) return false;
      }
      if (static_cast<unsigned char>(*p) != c && *p != '\n') return false;
      tokens_[count] = start;
      lengths_[count++] = static_cast<std::uint32_t>(p - start);
      if (*p != '\n') ++p;
      continue;
    }
    // A plain token: up to the first blank or control byte.
    for (;;) {
      if (const std::uint64_t flags = flagBelow(wordAt(p), '!'); flags != 0) {
        p += firstFlagged(flags);
        break;
      }
      p += 8;
      if (p > limit) return false;
    }
    tokens_[count] = start;
    lengths_[count++] = static_cast<std::uint32_t>(p - start);
  }
  if (static_cast<std::size_t>(p - at_) > kLongestLine) return false;
  count_ = count;
  at_ = p + 1;
  return true;
}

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
    if (length > kLongestLine) return false;
  }
  at_ = p;
  buffer_[length] = '\0';
  char* tokens[kMaxTokens];
  count_ = tokenizeBufferedLine(tokens, lengths_, buffer_);
  for (int i = 0; i < count_; ++i) tokens_[i] = tokens[i];
  return true;
}

LineKind LineScanner::nextTaken() {
  for (;;) {
    if (at_ >= end_) return LineKind::kEnd;
    first_ = 0;
    if (!tokenizePlain() && !tokenizeBuffered()) return LineKind::kTooLong;
    if (count_ == 0 || (lengths_[0] > 0 && tokens_[0][0] == ';')) continue;
    if (count_ >= 2) {
      const Condition condition = conditionOf(token(0), token(1), count_, symbols_);
      if (condition == Condition::kFails) continue;
      if (condition == Condition::kHolds) {
        first_ = 2;
        count_ -= 2;
      }
    }
    command_ = count_ > 0 ? classifyCommand(tokens_[first_], lengths_[first_]) : Command::kUnknown;
    return LineKind::kTaken;
  }
}

}  // namespace mrnx::deffile
