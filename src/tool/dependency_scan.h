// Finds the files a definition file reads under a set of defined symbols: the names on its
// STRFILE lines that the compiler takes, following IF and IFNOT exactly as the compiler's
// passes do. Used by `mrnxtool deps` and its tests.
#ifndef MRNX_TOOL_DEPENDENCY_SCAN_H_
#define MRNX_TOOL_DEPENDENCY_SCAN_H_

#include <string>
#include <string_view>
#include <vector>

namespace mrnx::tool {

// One name on a STRFILE line that the compiler takes, with the number of that line.
struct Include {
  std::string name;
  long long line = 0;
  bool operator==(const Include&) const = default;
};

// `raw` is the definition file's bytes as stored. Fills `includes` in line order; false with
// "line N: ..." when a line is longer than the compiler takes.
[[nodiscard]] bool scanDependencies(std::string_view raw, const std::vector<std::string>& symbols,
                                    std::vector<Include>* includes, std::string* error);

// The same for text already read in text mode, as the compiler reads a definition file.
[[nodiscard]] bool scanDefinitionText(std::string_view text,
                                      const std::vector<std::string>& symbols,
                                      std::vector<Include>* includes, std::string* error);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_DEPENDENCY_SCAN_H_
