// Fuzz target: arbitrary bytes compressed through BlockCompressorX must decode back to
// themselves with decodePayload, and the indexed search must code what the exhaustive scan
// codes; any difference aborts.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "lzss/block_compressor_x.h"
#include "lzss/payload_decoder.h"

namespace {

std::string compress(const std::uint8_t* data, std::size_t size, bool reference) {
  std::ostringstream out;
  mrnx::lzss::BlockCompressorX block(&out);
  block.useReferenceSearch(reference);
  for (std::size_t i = 0; i < size; ++i) {
    if (!block.appendByte(data[i])) std::abort();
  }
  block.compress();
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string payload = compress(data, size, false);
  // The scan is slow; compare the searches on inputs of a few windows at most.
  if (size <= std::size_t{3} * 4096 && compress(data, size, true) != payload) std::abort();
  std::vector<std::uint8_t> back;
  std::string error;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(payload.data());
  if (!mrnx::lzss::decodePayload({bytes, payload.size()}, &back, &error)) std::abort();
  if (back.size() != size) std::abort();
  for (std::size_t i = 0; i < size; ++i) {
    if (back[i] != data[i]) std::abort();
  }
  return 0;
}
