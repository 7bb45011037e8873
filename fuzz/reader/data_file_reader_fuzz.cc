// Fuzz target: arbitrary bytes as a data file. Opening, listing, showing, decoding, the
// whole-file check that verify runs and the decompile writer must never crash, hang or read
// outside the input; opening and the check must agree on whether the framing is sound.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "reader/data_file.h"
#include "reader/file_check.h"
#include "tool/command.h"
#include "tool/content_view.h"
#include "tool/definition_writer.h"
#include "tool/listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  std::ostringstream sink;
  const bool checked = mrnx::tool::reportCheck("fuzz", bytes, sink, sink) == mrnx::tool::kExitOk;

  mrnx::reader::DataFile file;
  std::string error;
  const bool opened = mrnx::reader::DataFile::open(bytes, &file, &error);
  if (checked && !opened) std::abort();  // a file that verifies must open
  if (!opened) return 0;

  mrnx::tool::writeListing(file, false, sink);
  mrnx::tool::writeListing(file, true, sink);
  bool decodedAll = true;
  for (const mrnx::reader::Entry& entry : file.entries()) {
    for (const mrnx::reader::Subentry& sub : entry.subentries) {
      std::vector<std::uint8_t> out;
      if (file.decodedPayload(sub, &out, &error)) {
        if (out.size() != sub.uncompressedLength) std::abort();
      } else {
        decodedAll = false;
      }
      (void)mrnx::tool::writeSubentry(file, sub, sink, &error);
    }
  }
  if (checked && !decodedAll) std::abort();  // verify decodes every payload
  mrnx::tool::Definition definition;
  std::vector<std::string> problems;
  (void)mrnx::tool::writeDefinition(file, &definition, &problems);
  return 0;
}
