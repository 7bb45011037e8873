// The exit codes of mrnxc. Only the entry point turns a run's result into the process exit
// code; every pass returns one of these.
#ifndef MRNX_DRIVER_EXIT_CODES_H_
#define MRNX_DRIVER_EXIT_CODES_H_

namespace mrnx::driver {

enum ExitCode : int {
  kExitOk = 0,              // the data file is complete
  kExitUsage = 1,           // -? printed the usage text
  kExitBadParameter = 2,    // an unknown command-line parameter
  kExitOutOfMemory = 3,     // the heap is exhausted, the compressor failed, or a write failed
  kExitStructure = 4,       // pass one found faults, or a line is too long
  kExitInternal = 5,        // pass two cannot follow the structure pass one accepted
  kExitCannotOpen = 6,      // a file cannot be opened or read
  kExitBadFormatType = 7,   // a FORMAT field type is unknown
  kExitWrongDataCount = 8,  // a DATA line has the wrong number of values
  kExitUnknownDefine = 9,   // a DATA value names no DEFINE
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_EXIT_CODES_H_
