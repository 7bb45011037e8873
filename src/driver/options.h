// The command line of mrnxc: -dsymbol, -n, -ifilename, -ofilename and -?, each with '/' or
// '-' first and the letter in any case. Options are taken from the last argument to the
// first, so the first of repeated -i or -o options wins and echoes appear in reverse order.
#ifndef MRNX_DRIVER_OPTIONS_H_
#define MRNX_DRIVER_OPTIONS_H_

#include <ostream>
#include <string>

#include "deffile/symbols.h"

namespace mrnx::driver {

inline constexpr char kDefaultInputName[] = "mrnxdata.def";
inline constexpr char kDefaultOutputName[] = "mrnx.dat";

struct RunOptions {
  std::string inputName = kDefaultInputName;
  std::string outputName = kDefaultOutputName;
  bool compression = true;
  deffile::SymbolList symbols;  // in the reverse of the command-line order
};

// Takes the options, printing each echo (and the usage text for -?) to `out`. Returns
// kExitOk to go on, or the exit code that ends the run.
[[nodiscard]] int takeOptions(int argc, const char* const* argv, RunOptions* options,
                              std::ostream& out);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_OPTIONS_H_
