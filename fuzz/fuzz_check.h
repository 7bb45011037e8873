// The one way a fuzz target reports a broken property: it names the property on standard
// error and aborts, so libFuzzer keeps the input as a crash and the corpus replay fails.
// Also the budgets the decoding targets hold every input to.
#ifndef MRNX_FUZZ_FUZZ_CHECK_H_
#define MRNX_FUZZ_FUZZ_CHECK_H_

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace mrnx::fuzz {

inline void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", property);
  std::abort();
}

// The most bytes a target lets one input decode to: a small multiple of the input plus a
// floor. A payload that claims more (a valid decompression bomb) is decoded up to the budget
// only, one code or token at a time, so that every input ends in bounded time and memory.
inline std::size_t decodeBudget(std::size_t inputSize) { return inputSize * 32 + (1u << 20); }

}  // namespace mrnx::fuzz

#endif  // MRNX_FUZZ_FUZZ_CHECK_H_
