// LZW benchmark: for each input and mode, encode and decode throughput of the engine, of the
// plain linear reference from the tests, and of zlib's deflate/inflate at level 6. Bytes per
// second count the uncompressed input in every case, so the columns compare directly.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "linear_reference.h"
#include "lzw/compression_engine.h"
#include "lzw/compressor_set.h"
#include "lzw/payload_decoder.h"
#include "lzw/small_payload_decoder.h"
#include "lzw/small_string_encoder.h"
#include "lzw/string_compressor.h"

namespace mrnx::lzw::bench {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The engine with a vector as its byte sink, the cheapest sink there is.
class VectorEngine : public CompressionEngine {
 public:
  explicit VectorEngine(std::uint16_t mode) : CompressionEngine(mode) {}
  Bytes out;

 protected:
  std::uint8_t getByte() override { return 0; }
  void putByte(std::uint8_t b) override { out.push_back(b); }
};

Bytes encodeFast(const Bytes& input, std::uint16_t mode) {
  VectorEngine engine(mode);
  engine.out.reserve(input.size());
  engine.encodeBytes(input.data(), input.size());
  engine.putCode(engine.current(), true);
  if (engine.status() != kStatusOk) std::abort();
  return std::move(engine.out);
}

Bytes encodeReference(const Bytes& input, std::uint16_t mode) {
  testing::LinearReference reference(mode);
  for (std::uint8_t b : input) reference.encodeByte(b);
  reference.finish();
  return reference.codeBytes();
}

Bytes payloadOf(const Bytes& input, const Bytes& codes) {
  const auto n = static_cast<std::uint32_t>(input.size());
  Bytes payload(4 + codes.size());
  for (int i = 0; i < 4; ++i) payload[i] = static_cast<std::uint8_t>(n >> (8 * i));
  std::copy(codes.begin(), codes.end(), payload.begin() + 4);
  return payload;
}

Bytes deflate6(const Bytes& input) {
  uLongf size = compressBound(input.size());
  Bytes out(size);
  if (compress2(out.data(), &size, input.data(), input.size(), 6) != Z_OK) std::abort();
  out.resize(size);
  return out;
}

// Inputs and encoded forms live until the program ends; a deque never moves its elements.
const Bytes& keep(Bytes bytes) {
  static std::deque<Bytes> store;
  return store.emplace_back(std::move(bytes));
}

void run(benchmark::State& state, const Bytes& input, const std::function<std::size_t()>& body,
         std::size_t outSize) {
  for (auto _ : state) benchmark::DoNotOptimize(body());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
  state.counters["ratio"] = static_cast<double>(outSize) / static_cast<double>(input.size());
}

// Registers every measurement for one input in one mode.
void registerInput(const std::string& name, std::uint16_t mode, const Bytes* input) {
  const std::string tag = name + "/mode" + std::to_string(mode);
  // The tests prove the engine's codes equal the reference's; the decoders get the same
  // payload here.
  const Bytes fastCodes = encodeFast(*input, mode);
  const Bytes* payload = &keep(payloadOf(*input, fastCodes));
  const Bytes* zipped = &keep(deflate6(*input));
  const std::size_t lzwSize = payload->size();

  benchmark::RegisterBenchmark(("encode/fast/" + tag).c_str(), [=](benchmark::State& s) {
    run(
        s, *input, [&] { return encodeFast(*input, mode).size(); }, lzwSize);
  });
  benchmark::RegisterBenchmark(("encode/linear/" + tag).c_str(), [=](benchmark::State& s) {
    run(
        s, *input, [&] { return encodeReference(*input, mode).size(); }, lzwSize);
  });
  benchmark::RegisterBenchmark(("encode/deflate6/" + tag).c_str(), [=](benchmark::State& s) {
    run(
        s, *input, [&] { return deflate6(*input).size(); }, zipped->size());
  });
  benchmark::RegisterBenchmark(("decode/fast/" + tag).c_str(), [=](benchmark::State& s) {
    run(
        s, *input,
        [&] {
          Bytes out;
          std::string error;
          if (!decodePayload(*payload, mode, &out, &error)) std::abort();
          return out.size();
        },
        lzwSize);
  });
  benchmark::RegisterBenchmark(("decode/linear/" + tag).c_str(), [=](benchmark::State& s) {
    run(
        s, *input,
        [&] {
          auto out = testing::LinearReference::decode(std::span(*payload).subspan(4), mode,
                                                      static_cast<std::uint32_t>(input->size()));
          if (!out) std::abort();
          return out->size();
        },
        lzwSize);
  });
  benchmark::RegisterBenchmark(("decode/inflate/" + tag).c_str(), [=](benchmark::State& s) {
    run(
        s, *input,
        [&] {
          Bytes out(input->size());
          uLongf size = out.size();
          if (uncompress(out.data(), &size, zipped->data(), zipped->size()) != Z_OK) std::abort();
          return static_cast<std::size_t>(size);
        },
        zipped->size());
  });
}

// The compiler's own path: strings through StringCompressor into an in-memory stream.
void registerCompilerPath(const Bytes* input) {
  benchmark::RegisterBenchmark("encode/string_compressor/text/mode0", [=](benchmark::State& s) {
    run(
        s, *input,
        [&] {
          std::ostringstream file;
          StringCompressor compressor(&file, 0);
          const char* text = reinterpret_cast<const char*>(input->data());
          std::size_t start = 0;
          for (std::size_t i = 0; i < input->size(); ++i) {
            if ((*input)[i] != 0) continue;
            compressor.encodeString(std::string_view(text + start, i - start));
            start = i + 1;
          }
          compressor.finish();
          return file.str().size();
        },
        0);
  });
}

// The payload of one string subentry.
Bytes payloadOfString(const std::string& text, std::uint16_t mode) {
  std::ostringstream file;
  StringCompressor compressor(&file, mode);
  compressor.encodeString(text);
  compressor.finish();
  const std::string stream = file.str();
  return Bytes(stream.begin(), stream.end());
}

// Whether `payload` decodes soundly, as mrnxtool verify asks the small decoder of each short
// payload: one lease held over every payload, as verify holds it over a file.
void registerVerdict(const std::string& name, const Bytes* payload, std::uint16_t mode) {
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) {
    SmallDecoderLease lease;
    const std::span<const std::uint8_t> codes(payload->data() + 4, payload->size() - 4);
    const std::uint32_t count = (*payload)[0] | (*payload)[1] << 8;
    for (auto _ : s) {
      if (!lease.decoder().decodesSoundly(codes, mode, count)) std::abort();
      benchmark::DoNotOptimize(lease.decoder().text().data());
    }
  });
}

// One short string as a subentry of its own, the common case of a data file: the plain copy
// a STRING subentry costs, beside building a StringCompressor of each mode (or restarting the
// one kept from the last subentry), encoding the string and closing the stream, beside the
// small-input encoder the compiler runs for such a subentry, and beside decoding that
// payload. All write into one reused in-memory stream or buffer, so the rows differ by the
// engine's work alone. Then the verdict mrnxtool verify takes from the small decoder, for that
// payload and for the payload of an empty string (its zero byte alone), which shows the cost
// every payload pays whatever its length.
void registerOneString() {
  // A string each mode can code: STRCMP, STRCMPK, STRCMPT, STRCMPA.
  static const std::string kTexts[4] = {"The door opens (12).", "ROOM_12#3", "The door opens.",
                                        "Hello"};
  for (std::uint16_t mode = 0; mode < 4; ++mode) {
    const std::string* text = &kTexts[mode];
    const std::string tag = "/mode" + std::to_string(mode);
    benchmark::RegisterBenchmark(("one_string/plain_copy" + tag).c_str(), [=](benchmark::State& s) {
      std::ostringstream file;
      for (auto _ : s) {
        file.seekp(0);
        file.rdbuf()->sputn(text->data(), static_cast<std::streamsize>(text->size()));
        file.rdbuf()->sputc('\0');
        benchmark::DoNotOptimize(file.tellp());
      }
    });
    benchmark::RegisterBenchmark(("one_string/string_compressor" + tag).c_str(),
                                 [=](benchmark::State& s) {
                                   std::ostringstream file;
                                   for (auto _ : s) {
                                     file.seekp(0);
                                     StringCompressor compressor(&file, mode);
                                     compressor.encodeString(*text);
                                     compressor.finish();
                                     benchmark::DoNotOptimize(file.tellp());
                                   }
                                 });
    benchmark::RegisterBenchmark(("one_string/reused_compressor" + tag).c_str(),
                                 [=](benchmark::State& s) {
                                   std::ostringstream file;
                                   CompressorSet compressors;
                                   for (auto _ : s) {
                                     file.seekp(0);
                                     StringCompressor& compressor = compressors.start(&file, mode);
                                     compressor.encodeString(*text);
                                     compressor.finish();
                                     benchmark::DoNotOptimize(file.tellp());
                                   }
                                 });
    // The compiler's path for such a subentry: the thread's small-input encoder, fed the
    // string with its zero byte.
    benchmark::RegisterBenchmark(
        ("one_string/small_encoder" + tag).c_str(), [=](benchmark::State& s) {
          CompressorSet compressors;
          Bytes input(text->begin(), text->end());
          input.push_back(0);
          Bytes codes(longestSmallCodes(input.size()));
          for (auto _ : s) {
            benchmark::DoNotOptimize(
                compressors.smallEncoder().encode(mode, input.data(), input.size(), codes.data()));
          }
        });
    const Bytes* payload = &keep(payloadOfString(*text, mode));
    benchmark::RegisterBenchmark(("one_string/decode" + tag).c_str(), [=](benchmark::State& s) {
      Bytes out;
      std::string error;
      for (auto _ : s) {
        if (!decodePayload(*payload, mode, &out, &error)) std::abort();
        benchmark::DoNotOptimize(out.data());
      }
    });
    registerVerdict("one_string/small_verdict" + tag, payload, mode);
    registerVerdict("one_string/small_verdict_empty" + tag, &keep(payloadOfString("", mode)), mode);
  }
}

}  // namespace
}  // namespace mrnx::lzw::bench

int main(int argc, char** argv) {
  using namespace mrnx::lzw::bench;
  benchmark::Initialize(&argc, argv);
  std::vector<const Bytes*> texts;
  for (std::uint16_t mode = 0; mode < 4; ++mode) {
    texts.push_back(&keep(textInput(mode)));
    registerInput("text", mode, texts.back());
  }
  registerInput("table", 0, &keep(tableInput()));
  registerInput("random", 0, &keep(randomInput()));
  const Bytes* run = &keep(runInput());
  for (std::uint16_t mode = 0; mode < 4; ++mode) registerInput("run", mode, run);
  registerCompilerPath(texts[0]);
  registerOneString();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
