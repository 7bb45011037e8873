// Pass two: writes the data file. It re-reads the definition file from its first line in step
// with the skeleton of pass one, writes the header and the index, and for every subentry its
// type code, its length (back-patched once the body is written) and its payload.
#ifndef MRNX_DRIVER_PASS_TWO_H_
#define MRNX_DRIVER_PASS_TWO_H_

#include <ostream>
#include <string_view>

#include "deffile/symbols.h"
#include "driver/diagnostics.h"
#include "driver/skeleton.h"

namespace mrnx::driver {

// Writes the whole data file into `data`, which must start empty. Returns kExitOk, or the
// exit code of the first failure after printing its message.
[[nodiscard]] int runPassTwo(std::string_view text, const deffile::SymbolList& symbols,
                             const Skeleton& skeleton, std::ostream& data, std::ostream& out);

// The same with every fault reported to `sink` instead of printed. A sink that goes on past
// faults gets every fault of the file: a body that fails goes on at its next line where it
// can, else the pass goes on at the next subentry. `out` still gets the progress lines.
[[nodiscard]] int runPassTwo(std::string_view text, const deffile::SymbolList& symbols,
                             const Skeleton& skeleton, std::ostream& data, std::ostream& out,
                             DiagnosticSink& sink);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_PASS_TWO_H_
