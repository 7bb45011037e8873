// The run of mrnxc: options, banner, opening the files, pass one, pass two, and putting the
// data file in place. The entry point (main.cc) hands it the argument vector and standard
// output; tests hand it a string stream.
#ifndef MRNX_DRIVER_RUN_H_
#define MRNX_DRIVER_RUN_H_

#include <ostream>

namespace mrnx::driver {

// Runs the compiler with the arguments as the system gives them (element 0 is the program's
// name) and returns the process exit code. Every message goes to `out`. Compressed payloads
// are made on one thread per processor.
[[nodiscard]] int runCompiler(int argc, const char* const* argv, std::ostream& out);

// The same on `threads` threads in all (1: everything on the caller's thread). Tests use it
// to compare runs on one and on several threads.
[[nodiscard]] int runCompiler(int argc, const char* const* argv, std::ostream& out,
                              unsigned threads);

// How a run compiles: a regular definition file by the one-pass route first, which hands the
// files it does not cover to the two passes, or always by the two passes. Both give the same
// data file, output and exit code; tests compare them.
enum class Route { kOnePassFirst, kTwoPasses };
[[nodiscard]] int runCompiler(int argc, const char* const* argv, std::ostream& out,
                              unsigned threads, Route route);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_RUN_H_
