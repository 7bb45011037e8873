// Encode and decode throughput of the LZSS engine on the six benchmark inputs, beside the
// exhaustive reference scan (on a slice: it is slow) and zlib's deflate at levels 1 and 6 and
// inflate. Every result is reported as bytes per second of uncompressed data.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "bench_inputs.h"
#include "lzss/block_compressor_x.h"
#include "lzss/compression_engine_x.h"
#include "lzss/match_finder.h"
#include "lzss/payload_decoder.h"

namespace mrnx::lzss::bench {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Encodes a span held in memory into a buffer of at least streamBound(in.size()) bytes: the
// codec without the data file. A byte out costs a store, as in deflate's buffer.
class MemoryEncoder : public CompressionEngineX {
 public:
  MemoryEncoder(std::span<const std::uint8_t> in, std::uint8_t* out) : in_(in), out_(out) {}
  std::size_t written() const { return used_; }
  bool getByte(std::uint8_t& byte) override {
    if (next_ >= in_.size()) return false;
    byte = in_[next_++];
    return true;
  }
  void putByte(std::uint8_t byte) override { out_[used_++] = byte; }
  bool atEnd() override { return next_ >= in_.size(); }

 protected:
  std::size_t getBytes(std::uint8_t* dst, std::size_t max) override {
    const std::size_t n = std::min(max, in_.size() - next_);
    std::copy_n(in_.data() + next_, n, dst);
    next_ += n;
    return n;
  }

 private:
  std::span<const std::uint8_t> in_;
  std::uint8_t* out_;
  std::size_t used_ = 0;
  std::size_t next_ = 0;
};

// The longest stream `size` bytes can give: 9 bits a byte, and the last byte completed.
std::size_t streamBound(std::size_t size) { return size + size / 8 + 2; }

// Writes the payload (header and stream) for `in` into `out`, which holds at least
// 4 + streamBound(in.size()) bytes, and gives its size; `counts`, when given, receives how
// the indexed search answered.
std::size_t encodeInto(std::span<const std::uint8_t> in, bool reference, std::uint8_t* out,
                       SearchCounts* counts = nullptr) {
  MemoryEncoder encoder(in, out + 4);
  encoder.useReferenceSearch(reference);
  encoder.encode();
  if (counts != nullptr && encoder.searchCounts() != nullptr) *counts = *encoder.searchCounts();
  const std::uint32_t n = encoder.bytesInCount();
  for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(n >> (8 * k));
  return 4 + encoder.written();
}

// A payload for `in`, in a vector of its own.
Bytes encodePayload(std::span<const std::uint8_t> in, bool reference) {
  Bytes out(4 + streamBound(in.size()));
  out.resize(encodeInto(in, reference, out.data()));
  return out;
}

// The reference scan takes minutes on a whole input; it runs on a leading slice.
std::span<const std::uint8_t> referenceSlice(const Bytes& bytes) {
  return std::span<const std::uint8_t>(bytes).first(std::min<std::size_t>(bytes.size(), 256 << 10));
}

void encodeFast(benchmark::State& state) {
  const BenchInput& input = benchInput(static_cast<int>(state.range(0)));
  // One buffer for every run, as for deflate below.
  Bytes payload(4 + streamBound(input.bytes.size()));
  std::size_t compressed = 0;
  SearchCounts counts;
  for (auto _ : state) {
    compressed = encodeInto(input.bytes, false, payload.data(), &counts);
    benchmark::DoNotOptimize(payload.data());
  }
  state.SetLabel(input.name);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.bytes.size()));
  state.counters["ratio"] =
      static_cast<double>(compressed) / static_cast<double>(input.bytes.size());
  // The share of the tokens each search method answered.
  const double tokens = static_cast<double>(counts.repeated + counts.noPair + counts.byFives +
                                            counts.byTriples + counts.byPairs + counts.bySets);
  if (tokens > 0) {
    state.counters["again"] = static_cast<double>(counts.repeated) / tokens;
    state.counters["no_pair"] = static_cast<double>(counts.noPair) / tokens;
    state.counters["chain5"] = static_cast<double>(counts.byFives) / tokens;
    state.counters["chain3"] = static_cast<double>(counts.byTriples) / tokens;
    state.counters["chain2"] = static_cast<double>(counts.byPairs) / tokens;
    state.counters["sets"] = static_cast<double>(counts.bySets) / tokens;
  }
}

// The compiler's path: values appended to a BlockCompressorX, compressed into a string
// stream one put per output byte.
void encodeBlock(benchmark::State& state) {
  const BenchInput& input = benchInput(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ostringstream out;
    BlockCompressorX block(&out);
    for (std::uint8_t b : input.bytes) {
      if (!block.appendByte(b)) state.SkipWithError("out of memory");
    }
    block.compress();
    benchmark::DoNotOptimize(out.tellp());
  }
  state.SetLabel(input.name);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.bytes.size()));
}

void encodeReference(benchmark::State& state) {
  const BenchInput& input = benchInput(static_cast<int>(state.range(0)));
  const auto slice = referenceSlice(input.bytes);
  Bytes payload(4 + streamBound(slice.size()));
  for (auto _ : state) {
    encodeInto(slice, true, payload.data());
    benchmark::DoNotOptimize(payload.data());
  }
  state.SetLabel(input.name + " (first " + std::to_string(slice.size() >> 10) + " KB)");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * slice.size()));
}

void deflateAt(benchmark::State& state, int level) {
  const BenchInput& input = benchInput(static_cast<int>(state.range(0)));
  Bytes out(compressBound(static_cast<uLong>(input.bytes.size())));
  uLongf size = 0;
  for (auto _ : state) {
    size = static_cast<uLongf>(out.size());
    compress2(out.data(), &size, input.bytes.data(), static_cast<uLong>(input.bytes.size()), level);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(input.name);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.bytes.size()));
  state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(input.bytes.size());
}
void deflate1(benchmark::State& state) { deflateAt(state, 1); }
void deflate6(benchmark::State& state) { deflateAt(state, 6); }

void decodeFast(benchmark::State& state) {
  const BenchInput& input = benchInput(static_cast<int>(state.range(0)));
  const Bytes payload = encodePayload(input.bytes, false);
  Bytes out;
  std::string error;
  for (auto _ : state) {
    if (!decodePayload(payload, &out, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(input.name);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.bytes.size()));
}

// The payload decoder with each bulk path (second argument: 0 none, 1 plain C++, 2 bit
// extract, 3 vector), beside the best one that decodeFast takes.
void decodeBy(benchmark::State& state) {
  const BenchInput& input = benchInput(static_cast<int>(state.range(0)));
  constexpr BulkPath kPaths[] = {BulkPath::kNone, BulkPath::kPortable, BulkPath::kBitExtract,
                                 BulkPath::kVector};
  constexpr const char* kNames[] = {"token by token", "plain C++", "bit extract", "vector"};
  const auto which = static_cast<std::size_t>(state.range(1));
  if (!bulkPathAvailable(kPaths[which])) {
    state.SkipWithError("not on this processor");
    return;
  }
  const Bytes payload = encodePayload(input.bytes, false);
  Bytes out;
  std::string error;
  for (auto _ : state) {
    if (!decodePayload(payload, &out, &error, kPaths[which])) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(input.name + ", " + kNames[which]);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.bytes.size()));
}

void inflate6(benchmark::State& state) {
  const BenchInput& input = benchInput(static_cast<int>(state.range(0)));
  Bytes packed(compressBound(static_cast<uLong>(input.bytes.size())));
  uLongf packedSize = static_cast<uLongf>(packed.size());
  compress2(packed.data(), &packedSize, input.bytes.data(), static_cast<uLong>(input.bytes.size()),
            6);
  Bytes out(input.bytes.size());
  for (auto _ : state) {
    uLongf size = static_cast<uLongf>(out.size());
    uncompress(out.data(), &size, packed.data(), packedSize);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(input.name);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.bytes.size()));
}

}  // namespace

BENCHMARK(encodeFast)->DenseRange(0, kBenchInputCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeBlock)->DenseRange(0, kBenchInputCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeReference)->DenseRange(0, kBenchInputCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(deflate1)->DenseRange(0, kBenchInputCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(deflate6)->DenseRange(0, kBenchInputCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeFast)->DenseRange(0, kBenchInputCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(inflate6)->DenseRange(0, kBenchInputCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeBy)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kBenchInputCount - 1, 1), {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

}  // namespace mrnx::lzss::bench

BENCHMARK_MAIN();
