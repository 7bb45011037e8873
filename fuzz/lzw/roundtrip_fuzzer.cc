// Fuzz target: splits the input at zero bytes into strings, compresses them with the
// StringCompressor in mode 0 and decodes the payload; any difference aborts.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "lzw/payload_decoder.h"
#include "lzw/string_compressor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ostringstream file;
  std::vector<std::uint8_t> expected;
  {
    mrnx::lzw::StringCompressor compressor(&file, 0);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start < input.size()) {
      std::size_t end = input.find('\0', start);
      if (end == std::string_view::npos) end = input.size();
      compressor.encodeString(input.substr(start, end - start));
      expected.insert(expected.end(), data + start, data + end);
      expected.push_back(0);
      start = end + 1;
    }
    if (compressor.status() != 0 || compressor.byteCount() != expected.size()) std::abort();
    compressor.finish();
  }
  const std::string payload = file.str();
  std::vector<std::uint8_t> out;
  std::string error;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(payload.data());
  if (!mrnx::lzw::decodePayload(std::span(bytes, payload.size()), 0, &out, &error)) std::abort();
  if (out != expected) std::abort();
  return 0;
}
