// Fuzz target: arbitrary bytes as the definition file of `mrnxtool deps`. The first input byte
// picks which of the symbols A and B are defined. The dependency scan must list exactly what
// the compiler reads: compiled in an empty scratch folder (so every include is missing), a
// definition the compiler finishes names no include, and one it stops at "Could not open
// file" stops at the first name the scan lists. A scan refusing a line too long means pass one
// refuses the file too. The make rule of the names is written as well, for the crash checks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "compile_text.h"
#include "driver/exit_codes.h"
#include "fuzz_check.h"
#include "include_names.h"
#include "scratch_folder.h"
#include "tool/dependency_scan.h"
#include "tool/make_rule.h"

using mrnx::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::string> defined;
  mrnx::deffile::SymbolList symbols;
  for (const char* name : {"A", "B"}) {
    if ((data[0] & (name[0] == 'A' ? 1 : 2)) == 0) continue;
    defined.emplace_back(name);
    symbols.append().text = name;
  }
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::vector<mrnx::tool::Include> includes;
  std::string error;
  const bool scanned = mrnx::tool::scanDependencies(text, defined, &includes, &error);
  for (std::size_t i = 1; i < includes.size(); ++i) {
    require(includes[i - 1].line < includes[i].line, "the scan lists includes in line order");
  }
  std::vector<std::string> names;
  for (const mrnx::tool::Include& include : includes) {
    if (mrnx::tool::unwritableInRule(include.name).empty()) names.push_back(include.name);
  }
  (void)mrnx::tool::makeRule({"mrnx.dat"}, names, true);

  if (!mrnx::fuzz::includesStayInFolder(text, symbols)) return 0;
  const std::filesystem::path& folder = mrnx::fuzz::enterScratchFolder();
  require(std::filesystem::is_empty(folder), "the scratch folder holds no include");
  const mrnx::fuzz::Compiled compiled = mrnx::fuzz::compileText(text, true, symbols, 1);
  if (!scanned) {
    require(compiled.passOne != 0, "a line the scan refuses is refused by pass one");
    return 0;
  }
  if (compiled.passTwo == mrnx::driver::kExitOk) {
    require(includes.empty(), "a file that compiles without includes names none");
  } else if (compiled.passTwo == mrnx::driver::kExitCannotOpen) {
    require(!includes.empty(), "the include the compiler misses is listed");
    const std::string expected = "Could not open file: " + includes[0].name + "\n";
    require(compiled.messages.find(expected) != std::string::npos,
            "the compiler misses the first include the scan lists");
  }
  return 0;
}
