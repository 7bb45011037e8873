// The IF / IFNOT filter applied to every tokenized definition line by the line preparer.
// "IF symbol rest" counts as "rest" when the symbol was defined with -d and is skipped
// otherwise; IFNOT is the reverse. Only the first two tokens are looked at.
#ifndef MRNX_DEFFILE_CONDITIONAL_FILTER_H_
#define MRNX_DEFFILE_CONDITIONAL_FILTER_H_

#include <string_view>

#include "deffile/symbols.h"

namespace mrnx::deffile {

// What the first two tokens of a line say about it.
enum class Condition {
  kNone,   // no condition: the first token is not IF or IFNOT, or it has no symbol after it
  kHolds,  // a condition that holds: the line counts without its first two tokens
  kFails,  // a condition that does not hold: the line is skipped
};

// The condition of the line whose `count` tokens are `tokens`, under the defined `symbols`.
Condition conditionOf(const char* const* tokens, int count, const SymbolList& symbols);
// The same for a line of `count` tokens whose first two are `keyword` and `symbol`.
Condition conditionOf(std::string_view keyword, std::string_view symbol, int count,
                      const SymbolList& symbols);

// Returns true to take the line, false to skip it. A taken conditional line loses its keyword
// and symbol: the remaining tokens move two places down and *count drops by 2. Lines without a
// condition, and a lone IF or IFNOT (no symbol to test), are taken unchanged.
bool filterConditional(char** tokens, int* count, const SymbolList& symbols);

}  // namespace mrnx::deffile

#endif  // MRNX_DEFFILE_CONDITIONAL_FILTER_H_
