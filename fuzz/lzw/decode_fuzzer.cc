// Fuzz target: decodes arbitrary bytes as an LZW payload in every seeding mode. It must never
// crash, hang or read outside the input; success must produce exactly the counted bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "lzw/payload_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> payload(data, size);
  std::vector<std::uint8_t> out;
  std::string error;
  for (std::uint16_t mode = 0; mode < 4; ++mode) {
    if (mrnx::lzw::decodePayload(payload, mode, &out, &error)) {
      const std::uint32_t count =
          data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
      if (out.size() != count) std::abort();
    } else if (error.empty() || !out.empty()) {
      std::abort();
    }
  }
  return 0;
}
