// The include files of the scratch folder for the targets that compile fuzzed definition
// files: lines with the characters the reading rules treat specially, a line longer than one
// read, an empty file, every byte value, and a folder that opens but cannot be read.
// definition.dict names them. Used by the definition and decompile targets.
#ifndef MRNX_FUZZ_INCLUDE_FILES_H_
#define MRNX_FUZZ_INCLUDE_FILES_H_

#include <filesystem>
#include <string>

#include "scratch_folder.h"

namespace mrnx::fuzz {

// Enters the scratch folder, making the files on the first call.
inline void makeIncludeFiles() {
  static bool made = false;
  enterScratchFolder();
  if (made) return;
  made = true;
  writeScratchFile("a", "Hello\n{}\nend\x04\nwith\rCR\n\x1a after the end\n");
  writeScratchFile("b", std::string(600, 'x') + "\n" + std::string(254, 'y'));
  writeScratchFile("c", "");
  std::string bytes;
  for (int i = 255; i >= 0; --i) bytes += static_cast<char>(i);
  writeScratchFile("d", bytes);
  std::filesystem::create_directory("e");  // opens, but cannot be read
}

}  // namespace mrnx::fuzz

#endif  // MRNX_FUZZ_INCLUDE_FILES_H_
