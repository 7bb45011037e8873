// Finding kept lines again in the definition text, and the columns of bytes in quoted tokens.
#include "check/kept_places.h"

#include "deffile/ascii.h"

namespace mrnx::check {

void KeptPlaces::mark(const deffile::LinePreparer& line, const char* text) {
  marks_.push_back({line.number(), static_cast<std::size_t>(line.text().data() - text)});
}

const deffile::LinePreparer* KeptLineFinder::find(std::size_t kept) {
  if (kept == 0) return nullptr;
  const std::size_t mark = (kept - 1) / KeptPlaces::kStride;
  if (mark >= places_.marks_.size()) return nullptr;
  if (lines_ && current_ == kept) return &*lines_;
  // Reading on from where the last line was found is shorter unless a mark lies between.
  if (!lines_ || current_ > kept || current_ < mark * KeptPlaces::kStride) {
    const KeptPlaces::Mark& m = places_.marks_[mark];
    if (m.offset > text_.size()) return nullptr;
    lines_.emplace(text_.substr(m.offset), symbols_);
    base_ = m.line - 1;
    current_ = mark * KeptPlaces::kStride;
  }
  for (;;) {
    switch (lines_->readLine()) {
      case deffile::LineKind::kEnd: return nullptr;
      case deffile::LineKind::kTooLong: lines_->skipRestOfLine(); break;
      case deffile::LineKind::kTaken:
        // The lines pass one keeps: taken, with a command.
        if (lines_->command() != deffile::Command::kUnknown && ++current_ == kept) {
          return &*lines_;
        }
        break;
      default: break;
    }
  }
}

int byteColumn(const deffile::LinePreparer& line, int token, std::size_t index) {
  const std::string_view raw = line.text();
  const auto start = static_cast<std::size_t>(line.column(token));
  // The line is scanned as the tokenizer splits it, to tell a quoted token from a plain one
  // that merely follows a closing quote.
  std::size_t p = 0;
  const auto at = [&](std::size_t i) { return i < raw.size() ? raw[i] : '\0'; };
  while (at(p) != '\0' && p <= start) {
    if (deffile::isSeparator(at(p))) {
      ++p;
      continue;
    }
    if (at(p) == '"' || at(p) == '\'') {
      const char quote = at(p++);
      const bool sought = p == start;
      for (std::size_t made = 0; at(p) != '\0' && at(p) != quote; ++made) {
        if (sought && made == index) return static_cast<int>(p);
        p += (at(p) == '\\' || at(p) == '^') && at(p + 1) != '\0' ? 2 : 1;
      }
      if (sought) break;
      if (at(p) == quote) ++p;
      continue;
    }
    if (p == start) break;  // a plain token: one character a byte
    while (at(p) != '\0' && !deffile::isSeparator(at(p))) ++p;
  }
  return static_cast<int>(start + index);
}

}  // namespace mrnx::check
