// KeptPlaces: where the lines pass one keeps stand in the definition text, found again after
// the passes. Pass one packs its kept lines over the text it reads, and pass two names a line
// by its count among them; so that no table of every line is needed, the checker marks every
// 1024th kept line (its number and where it begins) and, for pass two's findings alone, reads
// the definition text again from the nearest mark. Used by the checker's sink.
#ifndef MRNX_CHECK_KEPT_PLACES_H_
#define MRNX_CHECK_KEPT_PLACES_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "deffile/line_preparer.h"
#include "deffile/symbols.h"

namespace mrnx::check {

class KeptPlaces {
 public:
  static constexpr std::size_t kStride = 1024;

  // Pass one: the line `line` read from the text at `text` is kept line `kept` (from 1).
  void note(std::size_t kept, const deffile::LinePreparer& line, const char* text) {
    if ((kept - 1) % kStride == 0) mark(line, text);
  }

 private:
  friend class KeptLineFinder;
  void mark(const deffile::LinePreparer& line, const char* text);
  struct Mark {
    long long line;      // the number of kept line kStride * i + 1
    std::size_t offset;  // where it begins in the definition text
  };
  std::vector<Mark> marks_;
};

// Reads the definition text again, as pass one read it, to the kept lines asked for, in
// order. A text that is not the one pass one read (the file changed meanwhile) gives wrong
// places or none, never a read outside it.
class KeptLineFinder {
 public:
  // `places`, `text` and `symbols` must outlive the finder.
  KeptLineFinder(const KeptPlaces& places, std::string_view text,
                 const deffile::SymbolList& symbols)
      : places_(places), text_(text), symbols_(symbols) {}

  // Kept line `kept` (from 1), prepared; null when the text has no such line. Asking for a
  // line before the last one found reads again from a mark.
  const deffile::LinePreparer* find(std::size_t kept);
  // The number of the line find() returned last, counted from 1 over the whole text.
  long long number() const { return base_ + lines_->number(); }

 private:
  const KeptPlaces& places_;
  std::string_view text_;
  const deffile::SymbolList& symbols_;
  std::optional<deffile::LinePreparer> lines_;
  long long base_ = 0;       // lines before the one lines_ began at
  std::size_t current_ = 0;  // the kept line lines_ holds, or the last one before it
};

// The column, from 0, at which byte `index` of token `token` of `line` was written: a quoted
// token may hold escapes, each two characters of the line for one byte of the token.
int byteColumn(const deffile::LinePreparer& line, int token, std::size_t index);

}  // namespace mrnx::check

#endif  // MRNX_CHECK_KEPT_PLACES_H_
