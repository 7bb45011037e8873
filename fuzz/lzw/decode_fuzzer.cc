// Fuzz target: arbitrary bytes as an LZW payload, in each of the four seeding modes. The whole-
// stream decoder must agree with the code-by-code decode of the engine: a payload it accepts
// gives exactly the counted bytes and the same bytes one code at a time, and a stream the
// code-by-code decode finds damaged is refused; a short payload gets the engine's whole-stream
// bytes, message and verdict alone. Memory stays within twice the bytes produced (plus what the
// codes can produce, never the count alone), and a payload counting more than the decode budget is
// decoded code by code for its first 64 KiB only.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "lzw/compression_engine.h"
#include "lzw/payload_decoder.h"
#include "lzw/small_dictionary.h"
#include "lzw/small_payload_decoder.h"

namespace {

using mrnx::fuzz::require;

constexpr std::size_t kPrefix = 1 << 16;

std::uint32_t countOf(const std::uint8_t* data) {
  return data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

// The code-by-code decode, stopping after `limit` bytes. Returns false on a fault of the
// engine or a read past the codes; *out gets the bytes produced.
bool decodeByCodes(std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count,
                   std::size_t limit, std::vector<std::uint8_t>* out) {
  mrnx::lzw::PayloadDecoder decoder(codes, mode, count);
  while (decoder.remaining() > 0 && out->size() < limit) {
    std::uint32_t length = 0;
    const std::uint8_t* text = decoder.decodeString(&length);
    if (text == nullptr || decoder.status() != mrnx::lzw::kStatusOk) return false;
    if (decoder.overrun()) return false;
    out->insert(out->end(), text, text + length);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> payload(data, size);
  const std::size_t budget = mrnx::fuzz::decodeBudget(size);
  for (std::uint16_t mode = 0; mode < 4; ++mode) {
    std::vector<std::uint8_t> out;
    std::string error;
    if (size >= 4 && countOf(data) > budget) {
      // A bomb or a lie: only the bounded code-by-code decode runs.
      std::vector<std::uint8_t> prefix;
      (void)decodeByCodes(payload.subspan(4), mode, countOf(data), kPrefix, &prefix);
      require(prefix.size() < kPrefix + 0x10000, "the code-by-code decode stops at its limit");
      continue;
    }
    const bool accepted = mrnx::lzw::decodePayload(payload, mode, &out, &error);
    if (size >= 4 && countOf(data) <= mrnx::lzw::kSmallInput) {
      // A short payload takes the small decoder: the engine's whole-stream decode is the
      // reference for its bytes and its message.
      mrnx::lzw::PayloadDecoder engine(payload.subspan(4), mode, countOf(data));
      std::vector<std::uint8_t> byEngine;
      std::string engineError;
      const bool engineAccepted = engine.decodeAll(&byEngine, &engineError);
      require(accepted == engineAccepted, "the small decoder and the engine agree on a payload");
      require(error == engineError, "the small decoder gives the engine's message");
      require(!accepted || out == byEngine, "the small decoder gives the engine's bytes");
      // The verdict alone, as the whole-file check takes it.
      mrnx::lzw::SmallDecoderLease lease;
      const bool sound = lease.decoder().decodesSoundly(payload.subspan(4), mode, countOf(data));
      const std::span<const std::uint8_t> text = lease.decoder().text();
      require(sound == engineAccepted, "the small decoder's verdict alone is the engine's");
      require(!sound || std::equal(text.begin(), text.end(), byEngine.begin(), byEngine.end()),
              "a payload found sound leaves the engine's bytes");
    }
    if (accepted) {
      require(out.size() == countOf(data), "an accepted payload gives its count");
      require(out.capacity() <= 2 * out.size() + 2 * size + 64,
              "the decoder allocates what the codes produce, not more");
      std::vector<std::uint8_t> stepwise;
      require(decodeByCodes(payload.subspan(4), mode, countOf(data), SIZE_MAX, &stepwise),
              "a payload the decoder accepts decodes code by code");
      require(stepwise == out, "the decoder and the code-by-code decode give the same bytes");
    } else {
      require(!error.empty(), "a refused payload has a message");
      require(out.empty(), "a refused payload leaves no bytes");
    }
  }
  return 0;
}
