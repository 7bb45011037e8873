// Whether a definition text can only make the compiler read files of the scratch folder: every
// STRFILE line the compiler takes (under `symbols`) names a bare file. Found with the line
// preparer the compiler's passes use, so the fuzz targets and the compiler see the same lines.
#ifndef MRNX_FUZZ_INCLUDE_NAMES_H_
#define MRNX_FUZZ_INCLUDE_NAMES_H_

#include <string>

#include "deffile/commands.h"
#include "deffile/line_preparer.h"
#include "deffile/symbols.h"
#include "deffile/text_mode.h"
#include "scratch_folder.h"

namespace mrnx::fuzz {

inline bool includesStayInFolder(std::string text, const deffile::SymbolList& symbols) {
  deffile::applyTextMode(&text);
  deffile::LinePreparer lines(text, symbols);
  for (;;) {
    const deffile::LineKind kind = lines.readLine();
    if (kind == deffile::LineKind::kEnd) return true;
    if (kind != deffile::LineKind::kTaken) continue;
    if (lines.command() != deffile::Command::kStrfile) continue;
    if (lines.count() < 2 || !staysInFolder(lines.token(1))) return false;
  }
}

}  // namespace mrnx::fuzz

#endif  // MRNX_FUZZ_INCLUDE_NAMES_H_
