// Fuzz target: arbitrary bytes as an LZSS payload. Every decode path (token by token, and each
// bulk path the processor has) must give the same verdict, the same bytes and the same message;
// success gives exactly the count, and no path allocates more than the stream can produce.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "lzss/bulk_token_decoder.h"
#include "lzss/payload_decoder.h"

using mrnx::fuzz::require;
using mrnx::lzss::BulkPath;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> payload(data, size);
  std::vector<std::uint8_t> plain;
  std::string plainError;
  const bool ok = mrnx::lzss::decodePayload(payload, &plain, &plainError, BulkPath::kNone);
  if (ok) {
    const std::uint32_t count = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                                std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24;
    require(plain.size() == count, "an accepted payload gives its count");
  } else {
    require(!plainError.empty(), "a refused payload has a message");
  }
  require(plain.capacity() <= size * 8 + 64, "the decoder allocates what the stream can produce");
  for (BulkPath path :
       {BulkPath::kBest, BulkPath::kPortable, BulkPath::kBitExtract, BulkPath::kVector}) {
    if (!mrnx::lzss::bulkPathAvailable(path)) continue;
    std::vector<std::uint8_t> out;
    std::string error;
    require(mrnx::lzss::decodePayload(payload, &out, &error, path) == ok,
            "every decode path gives the same verdict");
    require(error == plainError, "every decode path gives the same message");
    require(out == plain, "every decode path gives the same bytes");
  }
  return 0;
}
