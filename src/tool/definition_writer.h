// Turns an opened data file back into a definition file, and the included files beside it,
// that the compiler (run with no option, in the folder that holds them) compiles to the same
// bytes. It builds the texts in memory, or hands the definition text on in pieces as it
// grows; the decompile command writes them. Used by decompile and its tests.
#ifndef MRNX_TOOL_DEFINITION_WRITER_H_
#define MRNX_TOOL_DEFINITION_WRITER_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/data_file.h"

namespace mrnx::tool {

struct IncludeFile {
  std::string name;  // a bare file name, as the STRFILE line gives it
  std::string text;
};

struct Definition {
  std::string text;  // the definition file, lines ended by '\n'
  std::vector<IncludeFile> includes;
  // When set, takes the definition text piece by piece while it is written, so that a large
  // one is never held whole; `text` is then left empty.
  std::function<void(std::string_view)> spill;
};

// Fills `definition` (keeping its spill). Stops at the first payload that the definition
// could not give back byte for byte: one that does not decode, holds a string no definition
// file gives (found as soon as that string ends, before the rest is decoded), or is coded
// otherwise than the compiler codes its content. Then returns false with `problem` naming the
// entry and subentry, and the definition is incomplete.
[[nodiscard]] bool writeDefinition(const reader::DataFile& file, Definition* definition,
                                   std::string* problem);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_DEFINITION_WRITER_H_
