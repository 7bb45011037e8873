// Pass two: writes the data file. It reads the lines pass one kept, from the first, in step
// with the skeleton, writes the header and the index, and for every subentry its type code,
// its length (back-patched once the body is written) and its payload.
#ifndef MRNX_DRIVER_PASS_TWO_H_
#define MRNX_DRIVER_PASS_TWO_H_

#include <ostream>

#include "driver/diagnostics.h"
#include "driver/memory_buffer.h"
#include "driver/skeleton.h"

namespace mrnx::driver {

// Writes the whole data file into `data`, which must start empty. Returns kExitOk, or the
// exit code of the first failure after printing its message ("Out of memory." when an engine
// could not write its stream). With `threads` above 1 the compressed payloads are made on
// that many threads in all; the data file, the messages and the exit code are the same for
// every number of threads.
[[nodiscard]] int runPassTwo(const Skeleton& skeleton, MemoryBuffer& data, std::ostream& out,
                             unsigned threads);

// The same with every fault reported to `sink` instead of printed. A sink that goes on past
// faults gets every fault of the file: a body that fails goes on at its next line where it
// can, else the pass goes on at the next subentry. `out` gets the progress lines, but for a
// sink that observes (the checker), which gets none.
[[nodiscard]] int runPassTwo(const Skeleton& skeleton, MemoryBuffer& data, std::ostream& out,
                             unsigned threads, DiagnosticSink& sink);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_PASS_TWO_H_
