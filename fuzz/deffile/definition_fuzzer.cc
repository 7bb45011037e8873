// Fuzz target: arbitrary bytes as a definition file go through text-mode reading, pass one
// and, when pass one accepts them, pass two into memory. Neither pass may crash, hang or read
// outside its buffers, whatever the lines hold; nor may the checker, which runs both passes
// on every input. Inputs naming include files are checked by pass one only, so the fuzzer
// never opens files of the machine it runs on.
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

#include "check/checker.h"
#include "deffile/text_mode.h"
#include "driver/memory_buffer.h"
#include "driver/pass_one.h"
#include "driver/pass_two.h"

namespace {

bool namesIncludeFile(const std::string& text) {
  std::string lower;
  for (char c : text) lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  return lower.find("strfile") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  mrnx::deffile::applyTextMode(&text);
  mrnx::deffile::SymbolList symbols;
  symbols.append().text = "A";
  symbols.append().text = "";
  // The checker runs pass two after faults of pass one too, on whatever skeleton pass one
  // could build, and goes on past every fault: none of that may crash either.
  if (!namesIncludeFile(text)) {
    for (bool compression : {true, false}) {
      mrnx::check::CheckSettings settings;
      settings.definitionName = "fuzz.def";
      settings.compression = compression;
      settings.symbols = &symbols;
      (void)mrnx::check::checkDefinition(text, settings);
    }
  }
  for (bool compression : {true, false}) {
    std::string lines = text;  // pass one keeps its lines over the text
    std::ostringstream messages;
    mrnx::driver::Skeleton skeleton;
    if (mrnx::driver::runPassOne(&lines, compression, symbols, &skeleton, messages) != 0) return 0;
    if (namesIncludeFile(text)) return 0;
    mrnx::driver::MemoryBuffer buffer;
    (void)mrnx::driver::runPassTwo(skeleton, buffer, messages, 1);
  }
  return 0;
}
