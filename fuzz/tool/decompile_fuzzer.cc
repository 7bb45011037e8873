// Fuzz target: arbitrary bytes as a definition file, compiled, decompiled and compiled again.
// Properties: decompile takes every data file the compiler writes, refusing one only for a
// string that no definition file gives (never for a payload or its coding); and what it
// writes compiles to the very same bytes. Runs in the scratch folder with the include files
// of the definition target, for inputs whose STRFILE names stay in it.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "compile_back.h"
#include "fuzz_check.h"
#include "include_files.h"
#include "include_names.h"
#include "reader/data_file.h"
#include "tool/definition_writer.h"

using mrnx::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mrnx::fuzz::makeIncludeFiles();
  const std::string text(reinterpret_cast<const char*>(data), size);
  mrnx::deffile::SymbolList symbols;
  symbols.append().text = "A";
  if (!mrnx::fuzz::includesStayInFolder(text, symbols)) return 0;
  const mrnx::fuzz::Compiled compiled = mrnx::fuzz::compileText(text, true, symbols, 1);
  if (compiled.passTwo != 0) return 0;

  mrnx::reader::DataFile file;
  std::string problem;
  require(mrnx::reader::DataFile::open(compiled.bytes, &file, &problem), "the data file opens");
  mrnx::tool::Definition definition;
  if (!mrnx::tool::writeDefinition(file, &definition, &problem)) {
    // A string's problem is located as "entry N:K string I"; a payload's at an offset.
    if (problem.find(" at offset ") != std::string::npos) {
      std::fprintf(stderr, "%s\n", problem.c_str());
      require(false, "decompile refuses the compiler's output only for a string");
    }
    return 0;
  }
  const std::vector<std::uint8_t> back = mrnx::fuzz::compileBack(definition);
  require(back == compiled.bytes, "the compiler's output decompiles and compiles to itself");
  return 0;
}
