// Fuzz target: arbitrary bytes compressed through BlockCompressorX must decode back to
// themselves on every decode path (token by token and each bulk path the processor has), and
// the indexed search must code what the exhaustive scan codes.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "lzss/block_compressor_x.h"
#include "lzss/bulk_token_decoder.h"
#include "lzss/payload_decoder.h"

using mrnx::fuzz::require;
using mrnx::lzss::BulkPath;

namespace {

std::string compress(const std::uint8_t* data, std::size_t size, bool reference) {
  std::ostringstream out;
  mrnx::lzss::BlockCompressorX block(&out);
  block.useReferenceSearch(reference);
  for (std::size_t i = 0; i < size; ++i)
    require(block.appendByte(data[i]), "the block takes a byte");
  block.compress();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string payload = compress(data, size, false);
  // The scan is slow; compare the searches on inputs of a few windows at most.
  if (size <= std::size_t{3} * 4096) {
    require(compress(data, size, true) == payload, "the indexed search codes as the scan does");
  }
  const std::vector<std::uint8_t> input(data, data + size);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(payload.data());
  for (BulkPath path : {BulkPath::kNone, BulkPath::kBest, BulkPath::kPortable,
                        BulkPath::kBitExtract, BulkPath::kVector}) {
    if (!mrnx::lzss::bulkPathAvailable(path)) continue;
    std::vector<std::uint8_t> back;
    std::string error;
    require(mrnx::lzss::decodePayload({bytes, payload.size()}, &back, &error, path),
            "a compressed block decodes on every path");
    require(back == input, "the bytes come back unchanged on every path");
  }
  return 0;
}
