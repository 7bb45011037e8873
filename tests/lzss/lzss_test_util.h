// Helpers shared by the LZSS tests: compressing bytes through BlockCompressorX into an
// in-memory stream, decoding a stream held in memory with the engine, and the generated
// inputs of the search and round-trip tests.
#ifndef MRNX_TESTS_LZSS_LZSS_TEST_UTIL_H_
#define MRNX_TESTS_LZSS_LZSS_TEST_UTIL_H_

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lzss/block_compressor_x.h"
#include "lzss/compression_engine_x.h"

namespace mrnx::lzss::testing {

using Bytes = std::vector<std::uint8_t>;

// The whole payload (header and stream) for `input`, using the indexed search or the scan.
inline Bytes compressBlock(const Bytes& input, bool reference = false) {
  std::ostringstream out;
  {
    BlockCompressorX block(&out);
    block.useReferenceSearch(reference);
    for (std::uint8_t b : input) {
      if (!block.appendByte(b)) return {};
    }
    block.compress();
  }
  const std::string s = out.str();
  return Bytes(s.begin(), s.end());
}

// CompressionEngineX::decode over a stream in memory: the plain reference decoder.
class MemoryDecoder : public CompressionEngineX {
 public:
  explicit MemoryDecoder(Bytes stream) : stream_(std::move(stream)) {}
  bool getByte(std::uint8_t& byte) override {
    ++reads;
    if (next_ >= stream_.size()) return false;
    byte = stream_[next_++];
    return true;
  }
  void putByte(std::uint8_t byte) override { out.push_back(byte); }
  bool atEnd() override { return next_ >= stream_.size(); }

  Bytes out;
  int reads = 0;

 private:
  Bytes stream_;
  std::size_t next_ = 0;
};

// The stream alone, without the 4-byte header.
inline Bytes streamOf(const Bytes& payload) {
  return payload.size() < 4 ? Bytes{} : Bytes(payload.begin() + 4, payload.end());
}

inline Bytes randomBytes(std::size_t n, int alphabet, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pick(0, alphabet - 1);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>('a' + pick(rng));
  return out;
}

// One token of a stream: a literal (length 1, `position` unused) or a match.
struct Token {
  int position;
  int length;
};

// Splits a well-formed stream into its tokens until `count` bytes are covered.
inline std::vector<Token> parseTokens(const Bytes& stream, std::size_t count) {
  std::vector<Token> tokens;
  std::size_t bit = 0;
  auto take = [&](int n) {
    unsigned v = 0;
    for (int k = 0; k < n; ++k, ++bit) {
      if (bit / 8 < stream.size()) v |= ((stream[bit / 8] >> (bit % 8)) & 1u) << k;
    }
    return v;
  };
  for (std::size_t covered = 0; covered < count && bit < stream.size() * 8;) {
    if (take(1) == 0) {
      tokens.push_back({static_cast<int>(take(8)), 1});
    } else {
      const int position = static_cast<int>(take(12));
      tokens.push_back({position, static_cast<int>(take(4)) + 1});
    }
    covered += static_cast<std::size_t>(tokens.back().length);
  }
  return tokens;
}

}  // namespace mrnx::lzss::testing

#endif  // MRNX_TESTS_LZSS_LZSS_TEST_UTIL_H_
