// Compiles a decompiled set as mrnxc run with no option in its folder would: the included
// files are written into an emptied folder `back` of the scratch folder, which is the current
// folder while the definition compiles. Used by the fuzz targets that decompile.
#ifndef MRNX_FUZZ_COMPILE_BACK_H_
#define MRNX_FUZZ_COMPILE_BACK_H_

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "compile_text.h"
#include "fuzz_check.h"
#include "scratch_folder.h"
#include "tool/definition_writer.h"

namespace mrnx::fuzz {

// The data file the set compiles to; what decompile writes must compile. The current folder
// is the scratch folder again afterwards.
inline std::vector<std::uint8_t> compileBack(const tool::Definition& definition) {
  const std::filesystem::path back = enterScratchFolder() / "back";
  std::filesystem::remove_all(back);
  std::filesystem::create_directory(back);
  std::filesystem::current_path(back);
  for (const tool::IncludeFile& include : definition.includes) {
    require(staysInFolder(include.name), "decompile names bare include files");
    writeScratchFile(include.name, include.text);
  }
  const deffile::SymbolList noSymbols;
  const Compiled compiled = compileText(definition.text, true, noSymbols, 1);
  enterScratchFolder();
  if (compiled.passTwo != 0) std::fprintf(stderr, "%s\n", compiled.messages.c_str());
  require(compiled.passTwo == 0, "what decompile writes compiles");
  return compiled.bytes;
}

}  // namespace mrnx::fuzz

#endif  // MRNX_FUZZ_COMPILE_BACK_H_
