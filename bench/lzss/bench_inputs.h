// The six generated inputs of the LZSS benchmark, 4 MiB each and the same on every run:
// English-like text, a binary table of small integers, random bytes, a random two-letter
// alphabet, one repeated byte, and lines of one repeated letter with their zero bytes.
#ifndef MRNX_BENCH_LZSS_BENCH_INPUTS_H_
#define MRNX_BENCH_LZSS_BENCH_INPUTS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace mrnx::lzss::bench {

struct BenchInput {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Index 0..5 in the order above; built once, on first use.
const BenchInput& benchInput(int index);
inline constexpr int kBenchInputCount = 6;

}  // namespace mrnx::lzss::bench

#endif  // MRNX_BENCH_LZSS_BENCH_INPUTS_H_
