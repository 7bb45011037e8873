// Fuzz target: arbitrary bytes as a data file. Opening, listing, showing, decoding, the
// whole-file check that verify runs and the decompile writer must never crash or read outside
// the input. Properties: a file that verifies opens and decodes every payload to its length;
// and where decompile succeeds, compiling what it wrote (in a scratch folder) gives back the
// same content, the very same bytes where the compiler could have written the file. A file
// whose payloads claim more than the decode budget is opened and listed only, so a valid
// decompression bomb ends in bounded time and memory.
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
#include "same_content.h"
#include "scratch_folder.h"
#include "tool/command.h"
#include "tool/content_view.h"
#include "tool/definition_writer.h"
#include "tool/listing.h"

namespace {

using mrnx::fuzz::require;

// Writes the includes into an emptied scratch folder and compiles the definition as mrnxc
// run there with no option would.
std::vector<std::uint8_t> compileBack(const mrnx::tool::Definition& definition) {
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
  return compiled.bytes;
}

bool sameDefinition(const mrnx::tool::Definition& a, const mrnx::tool::Definition& b) {
  if (a.text != b.text || a.includes.size() != b.includes.size()) return false;
  for (std::size_t i = 0; i < a.includes.size(); ++i) {
    if (a.includes[i].name != b.includes[i].name || a.includes[i].text != b.includes[i].text) {
      return false;
    }
  }
  return true;
}

// Decompile then compile. The content always comes back; the bytes come back exactly when the
// compiler could have written the file: compressed payloads of fuzzed files may be coded
// otherwise than the compiler codes them (still decoding to the same bytes), so byte identity
// is required for files without compressed payloads, and for the compiler's own output, which
// decompiles to the same definition again.
void requireCompilesBack(const mrnx::reader::DataFile& file,
                         const mrnx::tool::Definition& definition) {
  const std::vector<std::uint8_t> back = compileBack(definition);
  const std::span<const std::uint8_t> original = file.bytes();
  mrnx::fuzz::requireSameContent(original, back, true);
  bool compressed = false;
  for (const mrnx::reader::Entry& entry : file.entries()) {
    for (const mrnx::reader::Subentry& sub : entry.subentries) compressed |= sub.typeCode > 1;
  }
  if (!compressed) {
    require(std::equal(back.begin(), back.end(), original.begin(), original.end()),
            "decompile then compile gives the same bytes");
  }
  mrnx::reader::DataFile rebuilt;
  std::string error;
  require(mrnx::reader::DataFile::open(back, &rebuilt, &error), "the compiled file opens");
  mrnx::tool::Definition again;
  std::vector<std::string> problems;
  require(mrnx::tool::writeDefinition(rebuilt, &again, &problems), "the compiled file decompiles");
  require(sameDefinition(definition, again), "the compiler's output decompiles to the same set");
  require(compileBack(again) == back, "the compiler's output compiles back to the same bytes");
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
  if (mrnx::tool::writeDefinition(file, &definition, &problems)) {
    requireCompilesBack(file, definition);
  }
  return 0;
}
