// mrnxc: compiles a definition file into a data file. The whole tool is the driver library;
// this entry point only maps an exhausted heap to its message and exit code, from its first
// instruction on.
#include <cstdio>
#include <iostream>
#include <new>

#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/run.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  mrnx::platform::useBinaryStandardStreams();
  int rc;
  try {
    std::ios::sync_with_stdio(false);
    rc = mrnx::driver::runCompiler(argc, argv, std::cout);
  } catch (const std::bad_alloc&) {
    // What was printed before goes first. The message goes through the C stream, which
    // needs no memory to write unbuffered and works even when the failure came while the C++
    // streams were being set up.
    std::cout.flush();
    std::fputs(mrnx::driver::kOutOfMemory, stdout);
    std::fflush(stdout);
    rc = mrnx::driver::kExitOutOfMemory;
  }
  std::cout.flush();
  return rc;
}
