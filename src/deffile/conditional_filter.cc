// IF / IFNOT handling and the symbol lookup behind it.
#include "deffile/conditional_filter.h"

#include "deffile/ascii.h"

namespace mrnx::deffile {

// Decides whether a line with an IF or IFNOT prefix is kept, by a linear, case-blind search of the
// symbol list. filterConditional() strips the prefix from a line that holds and returns false for
// one to drop, leaving its tokens and count untouched.
bool isDefined(const SymbolList& symbols, std::string_view symbol) {
  for (const SymbolRecord& record : symbols) {
    if (equalsIgnoreCase(record.text, symbol)) return true;
  }
  return false;
}

Condition conditionOf(const char* const* tokens, int count, const SymbolList& symbols) {
  if (count < 2) return Condition::kNone;
  return conditionOf(tokens[0], tokens[1], count, symbols);
}

Condition conditionOf(std::string_view keyword, std::string_view symbol, int count,
                      const SymbolList& symbols) {
  // Setting bit 5 maps 'I' to 'i', so most other keywords are turned away before any full
  // comparison.
  if (count < 2 || keyword.empty() || (keyword[0] | 0x20) != 'i') return Condition::kNone;
  bool wantDefined;
  if (equalsIgnoreCase(keyword, "IF")) {
    wantDefined = true;
  } else if (equalsIgnoreCase(keyword, "IFNOT")) {
    wantDefined = false;
  } else {
    return Condition::kNone;
  }
  return isDefined(symbols, symbol) == wantDefined ? Condition::kHolds : Condition::kFails;
}

bool filterConditional(char** tokens, int* count, const SymbolList& symbols) {
  switch (conditionOf(tokens, *count, symbols)) {
    case Condition::kNone: return true;
    case Condition::kFails: return false;
    case Condition::kHolds: break;
  }
  *count -= 2;
  // Copying upward is safe for the overlap: "IF X ENTRY" goes from three tokens to one, "IF X" to
  // none.
  for (int i = 0; i < *count; ++i) tokens[i] = tokens[i + 2];
  return true;
}

}  // namespace mrnx::deffile
