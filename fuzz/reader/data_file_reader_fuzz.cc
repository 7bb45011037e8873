// Fuzz target: arbitrary bytes as a data file. Opening, listing, showing, decoding, the
// whole-file check that verify runs and the decompile writer must never crash or read outside
// the input. Properties: a file that verifies opens and decodes every payload to its length;
// and where decompile succeeds, compiling what it wrote (in a scratch folder) gives back the
// very same bytes. A file whose payloads claim more than the decode budget is opened and
// listed only, so a valid decompression bomb ends in bounded time and memory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "compile_text.h"
#include "fuzz_check.h"
#include "reader/data_file.h"
#include "reader/file_check.h"
#include "scratch_folder.h"
#include "tool/command.h"
#include "tool/content_view.h"
#include "tool/definition_writer.h"
#include "tool/listing.h"

namespace {

using mrnx::fuzz::require;

// Writes the includes into an emptied scratch folder and compiles the definition as mrnxc
// run there with no option would.
void requireCompilesBack(const mrnx::tool::Definition& definition,
                         std::span<const std::uint8_t> original) {
  const std::filesystem::path& folder = mrnx::fuzz::enterScratchFolder();
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove_all(item.path());
  }
  for (const mrnx::tool::IncludeFile& include : definition.includes) {
    require(mrnx::fuzz::staysInFolder(include.name), "decompile names bare include files");
    mrnx::fuzz::writeScratchFile(include.name, include.text);
  }
  const mrnx::deffile::SymbolList noSymbols;
  const mrnx::fuzz::Compiled compiled =
      mrnx::fuzz::compileText(definition.text, true, noSymbols, 1);
  if (compiled.passTwo != 0) std::fprintf(stderr, "%s\n", compiled.messages.c_str());
  require(compiled.passTwo == 0, "what decompile writes compiles");
  require(
      std::equal(compiled.bytes.begin(), compiled.bytes.end(), original.begin(), original.end()),
      "decompile then compile gives the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  std::ostringstream sink;
  mrnx::reader::DataFile file;
  std::string error;
  const bool opened = mrnx::reader::DataFile::open(bytes, &file, &error);

  std::uint64_t claimed = 0;
  if (opened) {
    for (const mrnx::reader::Entry& entry : file.entries()) {
      for (const mrnx::reader::Subentry& sub : entry.subentries) claimed += sub.uncompressedLength;
    }
    mrnx::tool::writeListing(file, false, sink);
    mrnx::tool::writeListing(file, true, sink);
    if (claimed > mrnx::fuzz::decodeBudget(size)) return 0;
  } else if (size > 4096) {
    // The check decodes what it can frame of a file that does not open; kept to inputs whose
    // codes cannot produce more than a few megabytes.
    return 0;
  }

  const bool checked = mrnx::tool::reportCheck("fuzz", bytes, sink, sink) == mrnx::tool::kExitOk;
  require(opened || !checked, "a file that verifies opens");
  if (!opened) return 0;

  bool decodedAll = true;
  for (const mrnx::reader::Entry& entry : file.entries()) {
    for (const mrnx::reader::Subentry& sub : entry.subentries) {
      std::vector<std::uint8_t> out;
      if (file.decodedPayload(sub, &out, &error)) {
        require(out.size() == sub.uncompressedLength, "a decoded payload has its length");
      } else {
        decodedAll = false;
      }
      (void)mrnx::tool::writeSubentry(file, sub, sink, &error);
    }
  }
  require(!checked || decodedAll, "verify decodes every payload");
  mrnx::tool::Definition definition;
  std::vector<std::string> problems;
  if (mrnx::tool::writeDefinition(file, &definition, &problems))
    requireCompilesBack(definition, bytes);
  return 0;
}
