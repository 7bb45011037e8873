// mrnxc: compiles a definition file into a data file. The whole tool is the driver library;
// this entry point only maps an exhausted heap to its message and exit code.
#include <iostream>
#include <new>

#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/run.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  mrnx::platform::useBinaryStandardStreams();
  std::ios::sync_with_stdio(false);
  int rc;
  try {
    rc = mrnx::driver::runCompiler(argc, argv, std::cout);
  } catch (const std::bad_alloc&) {
    std::cout << mrnx::driver::kOutOfMemory;
    rc = mrnx::driver::kExitOutOfMemory;
  }
  std::cout.flush();
  return rc;
}
