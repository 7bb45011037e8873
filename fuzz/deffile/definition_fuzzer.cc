// Fuzz target: arbitrary bytes as a definition file, compiled in memory with compression on
// and off (-n). Properties: pass one gives the same verdict and messages either way (the
// switch never changes which lines are allowed); every data file pass two writes passes the
// reader's whole-file check; when both compile, they hold the same entries and subentries and
// every payload decodes to the same bytes; the data file does not depend on the number of
// compression threads; a text the one-pass route takes gives its data file and output. The target
// runs in a scratch folder holding a few include files, and compiles only inputs whose STRFILE
// names stay in it, so no other file of the machine is read.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "compile_text.h"
#include "driver/messages.h"
#include "driver/one_pass.h"
#include "fuzz_check.h"
#include "include_files.h"
#include "include_names.h"
#include "reader/file_check.h"
#include "reader/problem.h"
#include "same_content.h"
#include "scratch_folder.h"

namespace {

using mrnx::fuzz::require;

void requireSound(const std::vector<std::uint8_t>& bytes) {
  std::vector<mrnx::reader::Problem> problems;
  mrnx::reader::CheckSummary summary;
  if (mrnx::reader::checkDataFile(bytes, &problems, &summary)) return;
  for (const mrnx::reader::Problem& p : problems) {
    std::fprintf(stderr, "%s\n", mrnx::reader::formatProblem(p).c_str());
  }
  require(false, "a data file pass two wrote passes the whole-file check");
}

class Pieces final : public mrnx::driver::PieceSink {
 public:
  void put(std::string_view piece) override { bytes.append(piece); }
  std::string bytes;
};

// What the one-pass route makes of the text, when it takes it, is what the two passes make.
void requireSameAsOnePass(const std::string& text, bool compression,
                          const mrnx::deffile::SymbolList& symbols,
                          const mrnx::fuzz::Compiled& passes) {
  mrnx::driver::OnePassOutput output;
  // Its own bytes: the route hands back the pages of the text it has read.
  const std::string pages(text.data(), text.size());
  if (!mrnx::driver::compileInOnePass(pages, compression, symbols, &output)) return;
  require(passes.passOne == 0 && passes.passTwo == 0,
          "the one-pass route takes only files both passes compile");
  Pieces written;
  mrnx::driver::writeDataFile(output, written);
  require(written.bytes == std::string(passes.bytes.begin(), passes.bytes.end()),
          "the one-pass route writes the data file of the two passes");
  std::ostringstream printed;
  printed << mrnx::driver::kPassOne << mrnx::driver::kPassTwo;
  mrnx::driver::printProgressLines(output.subentryCounts, printed);
  require(printed.str() == passes.messages, "the one-pass route prints what the two passes print");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mrnx::fuzz::makeIncludeFiles();
  const std::string text(reinterpret_cast<const char*>(data), size);
  mrnx::deffile::SymbolList symbols;
  symbols.append().text = "A";
  symbols.append().text = "";
  if (!mrnx::fuzz::includesStayInFolder(text, symbols)) return 0;

  const mrnx::fuzz::Compiled on = mrnx::fuzz::compileText(text, true, symbols, 1);
  const mrnx::fuzz::Compiled off = mrnx::fuzz::compileText(text, false, symbols, 1);
  requireSameAsOnePass(text, true, symbols, on);
  requireSameAsOnePass(text, false, symbols, off);
  require(on.passOne == off.passOne, "pass one gives the same verdict with and without -n");
  if (on.passOne != 0) {
    require(on.messages == off.messages, "pass one prints the same faults with and without -n");
    return 0;
  }
  if (on.passTwo == 0) requireSound(on.bytes);
  if (off.passTwo == 0) requireSound(off.bytes);
  if (on.passTwo == 0 && off.passTwo == 0) mrnx::fuzz::requireSameContent(on.bytes, off.bytes);
  if (on.passTwo == 0 && size <= 4096) {
    const mrnx::fuzz::Compiled threaded = mrnx::fuzz::compileText(text, true, symbols, 3);
    require(threaded.passTwo == 0 && threaded.bytes == on.bytes,
            "the data file does not depend on the number of compression threads");
  }
  return 0;
}
