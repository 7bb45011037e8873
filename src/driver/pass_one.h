// Pass one: the structure check. Reads the whole definition file, checks every command line
// against the structure of entries and subentries, prints every fault with its line number,
// and keeps the skeleton that pass two compiles from. It writes nothing to the data file.
#ifndef MRNX_DRIVER_PASS_ONE_H_
#define MRNX_DRIVER_PASS_ONE_H_

#include <ostream>
#include <string>

#include "deffile/symbols.h"
#include "driver/diagnostics.h"
#include "driver/skeleton.h"

namespace mrnx::driver {

// Checks `text` (the definition file after text-mode reading). Returns kExitOk with the
// skeleton filled in, or kExitStructure after printing the faults (or a line too long). The
// taken lines are kept for pass two over the front of `text`, which is no longer the
// definition text afterwards; skeleton->lines points into it.
[[nodiscard]] int runPassOne(std::string* text, bool compression,
                             const deffile::SymbolList& symbols, Skeleton* skeleton,
                             std::ostream& out);

// The same with every fault reported to `sink` instead of printed; the pass goes on past a
// line too long when the sink asks it to. `out` still gets the pass's heading.
[[nodiscard]] int runPassOne(std::string* text, bool compression,
                             const deffile::SymbolList& symbols, Skeleton* skeleton,
                             std::ostream& out, DiagnosticSink& sink);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_PASS_ONE_H_
