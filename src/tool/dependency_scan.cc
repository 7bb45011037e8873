// The dependency scan reads lines as the compiler does: text mode, a 90-byte line buffer,
// the shared tokenizer and conditional filter. Comment lines and lines whose condition fails
// are passed over; a STRFILE line counts when it has exactly its two tokens, as only such a
// line compiles.
#include "tool/dependency_scan.h"

#include "deffile/ascii.h"
#include "deffile/conditional_filter.h"
#include "deffile/line_reader.h"
#include "deffile/symbols.h"
#include "deffile/text_mode.h"
#include "deffile/tokenizer.h"

namespace mrnx::tool {

bool scanDependencies(std::string_view raw, const std::vector<std::string>& symbols,
                      std::vector<std::string>* includes, std::string* error) {
  includes->clear();
  deffile::SymbolList symbolList;
  for (const std::string& s : symbols) symbolList.append().text = s;
  const std::string text = deffile::toTextMode(raw);
  deffile::LineReader reader(text);
  // One byte beyond the reader's buffer for the second NUL the tokenizer writes.
  char line[deffile::kLineBufferSize + 1];
  char* tokens[deffile::kMaxTokens];
  int lineNumber = 0;
  for (;;) {
    std::size_t got = reader.readLine(line, deffile::kLineBufferSize);
    if (got == 0) break;
    ++lineNumber;
    if (line[got - 1] == '\n') {
      line[got - 1] = '\0';
    } else if (got == deffile::kLineBufferSize - 1) {
      *error = "line " + std::to_string(lineNumber) + ": longer than 88 characters";
      return false;
    }
    int count = deffile::tokenizeLine(tokens, line);
    if (count == 0 || tokens[0][0] == ';') continue;
    if (!deffile::filterConditional(tokens, &count, symbolList)) continue;
    if (count == 0 || tokens[0][0] == ';') continue;
    if (count == 2 && deffile::equalsIgnoreCase(tokens[0], "STRFILE"))
      includes->emplace_back(tokens[1]);
  }
  return true;
}

}  // namespace mrnx::tool
