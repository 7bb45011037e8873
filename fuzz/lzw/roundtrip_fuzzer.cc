// Fuzz target: the first byte picks the seeding mode (0 to 3), the rest splits at zero bytes
// into strings. The StringCompressor must take them exactly when every byte is seeded in that
// mode, and then the payload must decode back to the strings, each with its zero byte, both
// with the whole-stream decoder and one code at a time.
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "lzw/char_class.h"
#include "lzw/payload_decoder.h"
#include "lzw/string_compressor.h"

using mrnx::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint16_t mode = data[0] & 3;
  const std::uint8_t seeded = mrnx::lzw::classBitForMode(mode);
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::ostringstream file;
  std::vector<std::uint8_t> expected;
  bool allSeeded = true;
  for (char c : input)
    allSeeded &= (mrnx::lzw::charClass[static_cast<std::uint8_t>(c)] & seeded) != 0;
  {
    mrnx::lzw::StringCompressor compressor(&file, mode);
    std::size_t start = 0;
    while (start < input.size()) {
      std::size_t end = input.find('\0', start);
      if (end == std::string_view::npos) end = input.size();
      compressor.encodeString(input.substr(start, end - start));
      expected.insert(expected.end(), input.begin() + start, input.begin() + end);
      expected.push_back(0);
      start = end + 1;
    }
    require((compressor.status() == mrnx::lzw::kStatusOk) == allSeeded,
            "the compressor refuses exactly the bytes its mode does not seed");
    if (!allSeeded) return 0;
    require(compressor.byteCount() == expected.size(), "the count covers every byte fed");
    compressor.finish();
  }
  const std::string payload = file.str();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(payload.data());
  const std::span<const std::uint8_t> stored(bytes, payload.size());
  std::vector<std::uint8_t> out;
  std::string error;
  require(mrnx::lzw::decodePayload(stored, mode, &out, &error), "a compressed payload decodes");
  require(out == expected, "the strings come back unchanged");

  mrnx::lzw::PayloadDecoder decoder(stored.subspan(4), mode,
                                    static_cast<std::uint32_t>(expected.size()));
  std::vector<std::uint8_t> stepwise;
  while (decoder.remaining() > 0) {
    std::uint32_t length = 0;
    const std::uint8_t* text = decoder.decodeString(&length);
    require(text != nullptr && !decoder.overrun(), "every code decodes one at a time");
    stepwise.insert(stepwise.end(), text, text + length);
  }
  require(stepwise == expected, "the code-by-code decode gives the strings too");
  return 0;
}
