// Deterministic inputs for the LZW benchmark, each a few MB: text that keeps to a seeding
// mode's byte set, binary tables, random bytes and a run of one byte. Zero bytes end the
// strings, as the compiler feeds them.
#ifndef MRNX_BENCH_LZW_BENCH_INPUTS_H_
#define MRNX_BENCH_LZW_BENCH_INPUTS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mrnx::lzw::bench {

inline constexpr std::size_t kInputSize = 4 << 20;

// Lines of words from a fixed vocabulary, in the spelling mode `mode` allows: mode 0 and 2
// ordinary text with punctuation, mode 1 capital words joined by underscores with numbers,
// mode 3 letters only.
std::vector<std::uint8_t> textInput(std::uint16_t mode);
// Little-endian records of ids, small counts, offsets and flags, as a game table holds.
std::vector<std::uint8_t> tableInput();
// Uniform random bytes, all 256 values.
std::vector<std::uint8_t> randomInput();
// One byte repeated.
std::vector<std::uint8_t> runInput();

}  // namespace mrnx::lzw::bench

#endif  // MRNX_BENCH_LZW_BENCH_INPUTS_H_
