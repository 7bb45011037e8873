// Compiles a definition text in memory as mrnxc does after reading its input file: text mode,
// pass one, pass two into a memory buffer. Include files are opened by name from the current
// folder. Used by the fuzz targets that compile (definition, data file reader).
#ifndef MRNX_FUZZ_COMPILE_TEXT_H_
#define MRNX_FUZZ_COMPILE_TEXT_H_

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "deffile/symbols.h"
#include "deffile/text_mode.h"
#include "driver/memory_buffer.h"
#include "driver/pass_one.h"
#include "driver/pass_two.h"

namespace mrnx::fuzz {

struct Compiled {
  int passOne = 0;                  // pass one's exit code
  int passTwo = -1;                 // pass two's, or -1 when pass one refused the text
  std::string messages;             // everything both passes printed
  std::vector<std::uint8_t> bytes;  // the data file, when pass two succeeded
};

inline Compiled compileText(std::string text, bool compression, const deffile::SymbolList& symbols,
                            unsigned threads) {
  Compiled result;
  std::ostringstream messages;
  deffile::applyTextMode(&text);
  driver::Skeleton skeleton;
  result.passOne = driver::runPassOne(&text, compression, symbols, &skeleton, messages);
  if (result.passOne == 0) {
    driver::MemoryBuffer buffer;
    result.passTwo = driver::runPassTwo(skeleton, buffer, messages, threads);
    if (result.passTwo == 0) {
      const std::string_view bytes = buffer.bytes();
      result.bytes.assign(bytes.begin(), bytes.end());
    }
  }
  result.messages = messages.str();
  return result;
}

}  // namespace mrnx::fuzz

#endif  // MRNX_FUZZ_COMPILE_TEXT_H_
