// Fuzz target: decodePayload on arbitrary bytes must end without a crash, a read outside its
// input or an allocation beyond what the input can produce; success must give the count.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "lzss/payload_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out;
  std::string error;
  const std::span<const std::uint8_t> payload(data, size);
  if (mrnx::lzss::decodePayload(payload, &out, &error)) {
    const std::uint32_t count = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                                std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24;
    if (out.size() != count) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  if (out.capacity() > size * 8 + 64) std::abort();
  return 0;
}
