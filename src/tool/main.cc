// mrnxtool's process entry: hands the arguments to the command table and turns an exhausted
// heap, the one exception the tool lets through, into a diagnostic and status 2.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/standard_streams.h"
#include "tool/command_table.h"

int main(int argc, char** argv) {
  mrnx::platform::useBinaryStandardStreams();
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    int status = mrnx::tool::runTool(args, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "mrnxtool: error writing standard output\n";
      return 2;
    }
    return status;
  } catch (const std::bad_alloc&) {
    std::cerr << "mrnxtool: out of memory\n";
    return 2;
  }
}
