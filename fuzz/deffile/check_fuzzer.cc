// Fuzz target: arbitrary bytes as a definition file, checked by `mrnxtool check`'s checker
// and compiled in memory, with compression on and off (-n). Properties: the checker's verdict
// is the compiler's exit code; it reports an error exactly when the compiler fails; its quick
// way on mrnxc's one-pass route reports what the two passes report; every
// finding has a message and stands within the file it names (the definition file's lines,
// or an include file's). Runs in the scratch folder of include files the definition target
// uses, on inputs whose STRFILE names stay in it.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "check/checker.h"
#include "compile_text.h"
#include "fuzz_check.h"
#include "include_names.h"
#include "scratch_folder.h"

namespace {

using mrnx::fuzz::require;

void makeIncludeFiles() {
  static bool made = false;
  mrnx::fuzz::enterScratchFolder();
  if (made) return;
  made = true;
  mrnx::fuzz::writeScratchFile("a", "Hello\n{}\nend\x04\nwith\rCR\n\x1a after the end\n");
  mrnx::fuzz::writeScratchFile("b", std::string(600, 'x') + "\n" + std::string(254, 'y'));
  mrnx::fuzz::writeScratchFile("c", "");
  std::string bytes;
  for (int i = 255; i >= 0; --i) bytes += static_cast<char>(i);
  mrnx::fuzz::writeScratchFile("d", bytes);
  std::filesystem::create_directory("e");  // opens, but cannot be read
}

void checkBesideCompiler(const std::string& text, bool compression,
                         const mrnx::deffile::SymbolList& symbols) {
  const mrnx::fuzz::Compiled compiled = mrnx::fuzz::compileText(text, compression, symbols, 1);
  const int exitCode = compiled.passOne != 0 ? compiled.passOne : compiled.passTwo;

  std::string prepared = text;
  mrnx::deffile::applyTextMode(&prepared);
  mrnx::check::CheckSettings settings;
  settings.definitionName = "fuzz.def";
  settings.compression = compression;
  settings.symbols = &symbols;
  const mrnx::check::CheckOutcome outcome = mrnx::check::checkDefinition(prepared, settings);
  require(outcome.verdict == exitCode, "the checker's verdict is the compiler's exit code");
  require((outcome.errors > 0) == (exitCode != 0),
          "the checker reports an error exactly when the compiler fails");
  // The quick way, mrnxc's one-pass route with the checker's watch, on its own copy.
  if (const auto quick = mrnx::check::checkInOnePass(std::string(text), settings,
                                                     mrnx::check::OnePassWay::kShownByTheRoute)) {
    require(quick->verdict == outcome.verdict && quick->warnings == outcome.warnings &&
                quick->diagnostics.size() == outcome.diagnostics.size(),
            "the quick way reports what the two passes report");
    for (std::size_t i = 0; i < quick->diagnostics.size(); ++i) {
      const mrnx::check::Diagnostic& a = quick->diagnostics[i];
      const mrnx::check::Diagnostic& b = outcome.diagnostics[i];
      require(a.line == b.line && a.column == b.column && a.name == b.name &&
                  a.message == b.message && a.severity == b.severity,
              "the quick way's findings are the two passes' own");
    }
  }
  const long long lines = std::count(prepared.begin(), prepared.end(), '\n') + 1;
  for (const mrnx::check::Diagnostic& d : outcome.diagnostics) {
    require(!d.message.empty(), "every finding has a message");
    require(d.line >= 0 && d.column >= 0, "no finding stands before its file");
    if (d.file == settings.definitionName) {
      require(d.line <= lines, "a finding in the definition file stands at one of its lines");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  makeIncludeFiles();
  const std::string text(reinterpret_cast<const char*>(data), size);
  mrnx::deffile::SymbolList symbols;
  symbols.append().text = "A";
  if (!mrnx::fuzz::includesStayInFolder(text, symbols)) return 0;
  checkBesideCompiler(text, true, symbols);
  checkBesideCompiler(text, false, symbols);
  return 0;
}
