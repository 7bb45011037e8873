// The dependency scan prepares lines exactly as the compiler does (text mode, then the shared
// line preparer: the 90-byte line buffer, the tokenizer, the conditional filter and the
// keyword classifier). Lines without a command are passed over; a STRFILE line counts when
// it has exactly its two tokens, as only such a line compiles.
#include "tool/dependency_scan.h"

#include "deffile/commands.h"
#include "deffile/line_preparer.h"
#include "deffile/symbols.h"
#include "deffile/text_mode.h"

namespace mrnx::tool {

bool scanDependencies(std::string_view raw, const std::vector<std::string>& symbols,
                      std::vector<Include>* includes, std::string* error) {
  return scanDefinitionText(deffile::toTextMode(raw), symbols, includes, error);
}

bool scanDefinitionText(std::string_view text, const std::vector<std::string>& symbols,
                        std::vector<Include>* includes, std::string* error) {
  includes->clear();
  deffile::SymbolList symbolList;
  for (const std::string& s : symbols) symbolList.append().text = s;
  deffile::LinePreparer lines(text, symbolList);
  while (lines.nextTaken()) {
    if (lines.command() == deffile::Command::kStrfile && lines.count() == 2) {
      includes->push_back({lines.token(1), lines.number()});
    }
  }
  if (lines.kind() == deffile::LineKind::kTooLong) {
    *error = "line " + std::to_string(lines.number()) + ": longer than 88 characters";
    return false;
  }
  return true;
}

}  // namespace mrnx::tool
