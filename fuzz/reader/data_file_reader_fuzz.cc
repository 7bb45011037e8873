// Fuzz target: arbitrary bytes as a data file. Opening, listing, showing, decoding, the
// whole-file check that verify runs and the decompile writer must never crash or read outside
// the input. Properties: a file that verifies opens and decodes every payload to its length,
// and decompile refuses it only for a string or a stream coded otherwise; where decompile
// succeeds, compiling what it wrote (in a scratch folder) gives back the very same bytes. A
// file whose payloads claim more than the decode budget is opened and listed only, so a
// valid decompression bomb ends in bounded time and memory.
#include <algorithm>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "compile_back.h"
#include "fuzz_check.h"
#include "reader/data_file.h"
#include "reader/file_check.h"
#include "tool/command.h"
#include "tool/content_view.h"
#include "tool/definition_writer.h"
#include "tool/listing.h"

using mrnx::fuzz::require;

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
  std::string problem;
  if (mrnx::tool::writeDefinition(file, &definition, &problem)) {
    const std::vector<std::uint8_t> back = mrnx::fuzz::compileBack(definition);
    const std::span<const std::uint8_t> original = file.bytes();
    require(std::equal(back.begin(), back.end(), original.begin(), original.end()),
            "decompile then compile gives the same bytes");
  } else if (checked) {
    // Every payload of a file that verifies decodes: decompile refuses it only for a string
    // or for a stream the compiler codes otherwise, never for a payload the reader takes.
    require(problem.find(" string ") != std::string::npos ||
                problem.find(" stream differs here ") != std::string::npos,
            "decompile decodes what the reader decodes");
  }
  return 0;
}
