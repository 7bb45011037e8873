// Every bulk path of decodePayload (portable, bit extract, vector, and the default choice)
// against the token-by-token decode and CompressionEngineX::decode, on encoder output and on
// generated token streams no encoder writes: the same bytes, the same success or failure and
// the same message.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "lzss/payload_decoder.h"
#include "lzss_test_util.h"

namespace mrnx::lzss {
namespace {

using testing::Bytes;

struct Result {
  bool ok;
  std::string error;
  Bytes out;
};

Result decodeWith(const Bytes& payload, BulkPath path) {
  Result r;
  r.ok = decodePayload(payload, &r.out, &r.error, path);
  return r;
}

std::uint32_t countOf(const Bytes& payload) {
  std::uint32_t count = 0;
  for (int k = 0; k < 4; ++k) count |= std::uint32_t{payload[k]} << (8 * k);
  return count;
}

struct NamedPath {
  BulkPath path;
  const char* name;
};
constexpr NamedPath kBulkPaths[] = {
    {BulkPath::kPortable, "portable"},
    {BulkPath::kBitExtract, "bit extract (BMI2)"},
    {BulkPath::kVector, "vector (AVX-512 VBMI and BITALG)"},
    {BulkPath::kBest, "best"},
};

// The bulk paths this processor runs; EveryPathRunsHere reports the others.
const std::vector<BulkPath>& runnablePaths() {
  static const std::vector<BulkPath> paths = [] {
    std::vector<BulkPath> runnable;
    for (const NamedPath& p : kBulkPaths) {
      if (bulkPathAvailable(p.path)) runnable.push_back(p.path);
    }
    return runnable;
  }();
  return paths;
}

TEST(BulkPathsTest, EveryPathRunsHere) {
  std::string lacking;
  for (const NamedPath& p : kBulkPaths) {
    if (!bulkPathAvailable(p.path)) lacking += std::string(lacking.empty() ? "" : ", ") + p.name;
  }
  if (!lacking.empty()) {
    GTEST_SKIP() << "this processor lacks the decode paths " << lacking
                 << "; the other tests compare only the paths it runs";
  }
}

// The bulk paths give exactly what the token-by-token decode gives, which agrees with the
// engine: the engine also delivers a last token that runs past the count, which decodePayload
// rejects after the bytes before it.
void expectAllPathsAgree(const Bytes& payload, const std::string& name) {
  const Result plain = decodeWith(payload, BulkPath::kNone);
  for (BulkPath path : runnablePaths()) {
    const Result r = decodeWith(payload, path);
    const int p = static_cast<int>(path);
    ASSERT_EQ(r.ok, plain.ok) << name << " path " << p;
    ASSERT_EQ(r.error, plain.error) << name << " path " << p;
    ASSERT_TRUE(r.out == plain.out) << name << " path " << p;
  }
  testing::MemoryDecoder engine(testing::streamOf(payload));
  const std::uint32_t count = countOf(payload);
  engine.decode(static_cast<std::int32_t>(std::min<std::uint32_t>(count, 0x7FFFFFFF)));
  if (plain.ok || engine.decodeFailed()) {
    ASSERT_EQ(plain.ok, !engine.decodeFailed()) << name << ": " << plain.error;
    ASSERT_TRUE(plain.out == engine.out) << name;
  } else {
    ASSERT_GT(engine.out.size(), count) << name << ": " << plain.error;
    ASSERT_TRUE(std::equal(plain.out.begin(), plain.out.end(), engine.out.begin())) << name;
  }
}

Bytes withHeader(std::uint32_t count, const Bytes& stream) {
  Bytes payload(4 + stream.size());
  for (int k = 0; k < 4; ++k) payload[k] = static_cast<std::uint8_t>(count >> (8 * k));
  std::copy(stream.begin(), stream.end(), payload.begin() + 4);
  return payload;
}

Bytes textLike(std::size_t n, std::uint32_t seed) {
  static const char* const kWords[] = {"the ",   "window ", "of ",         "a ",      "record ",
                                       "table ", "and ",    "compressed ", "value\n", "data, "};
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) {
    for (const char* c = kWords[rng() % 10]; *c != 0; ++c) out.push_back(*c);
  }
  out.resize(n);
  return out;
}

Bytes runs(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) out.insert(out.end(), 1 + rng() % 300, static_cast<std::uint8_t>(rng()));
  out.resize(n);
  return out;
}

// Random data with stretches copied from a little earlier, so literal runs of every length
// meet matches of every length.
Bytes mixed(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) {
    const std::size_t literal = rng() % 80;
    for (std::size_t k = 0; k < literal; ++k) out.push_back(static_cast<std::uint8_t>(rng()));
    if (out.size() > 20) {
      const std::size_t from = out.size() - 1 - rng() % std::min<std::size_t>(out.size(), 5000);
      const std::size_t length = 2 + rng() % 20;
      for (std::size_t k = 0; k < length; ++k) out.push_back(out[from + k]);
    }
  }
  out.resize(n);
  return out;
}

TEST(BulkPathsTest, EncodedInputsDecodeAlike) {
  std::vector<std::pair<std::string, Bytes>> inputs;
  for (std::size_t n : {4095, 4096, 4097, 4200, 9000, 70000}) {
    inputs.push_back({"random " + std::to_string(n), testing::randomBytes(n, 256, 1)});
  }
  inputs.push_back({"random large", testing::randomBytes(300000, 256, 2)});
  inputs.push_back({"two letters", testing::randomBytes(200000, 2, 3)});
  inputs.push_back({"four letters", testing::randomBytes(200000, 4, 4)});
  inputs.push_back({"one byte", Bytes(100000, 'x')});
  inputs.push_back({"runs", runs(200000, 5)});
  inputs.push_back({"text", textLike(200000, 6)});
  inputs.push_back({"mixed", mixed(300000, 7)});
  for (const auto& [name, input] : inputs) {
    const Bytes payload = testing::compressBlock(input);
    const Result r = decodeWith(payload, BulkPath::kBest);
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
    ASSERT_TRUE(r.out == input) << name;
    expectAllPathsAgree(payload, name);
  }
}

// Writes tokens least significant bit first.
class TokenWriter {
 public:
  void put(int n, unsigned value) {
    for (int k = 0; k < n; ++k, ++bit_) {
      if (bit_ % 8 == 0) bytes_.push_back(0);
      bytes_.back() |= static_cast<std::uint8_t>(((value >> k) & 1) << (bit_ % 8));
    }
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  int bit_ = 0;
};

enum class Positions { kAnywhere, kNearNewest, kNearOldest };

// Tokens come in bursts: a literal run of 0 to `literalRun` - 1 tokens, then a run of 0 to
// `matchRun` - 1 matches; a burst ending on a literal becomes a match with `literalPercent`.
struct TokenMix {
  const char* name;
  int literalPercent;
  Positions positions;
  int literalRun = 1;
  int matchRun = 1;
};

// A stream of `tokens` tokens opening with a literal, and the number of bytes it restores.
std::pair<Bytes, std::size_t> tokenStream(std::mt19937& rng, std::size_t tokens,
                                          const TokenMix& mix) {
  TokenWriter w;
  std::size_t produced = 0;
  int literalsLeft = 0;
  int matchesLeft = 0;
  for (std::size_t t = 0; t < tokens; ++t) {
    if (literalsLeft == 0 && matchesLeft == 0 && (mix.literalRun > 1 || mix.matchRun > 1)) {
      literalsLeft = static_cast<int>(rng() % static_cast<unsigned>(mix.literalRun));
      matchesLeft = static_cast<int>(rng() % static_cast<unsigned>(mix.matchRun));
    }
    bool literal = static_cast<int>(rng() % 100) < mix.literalPercent;
    if (literalsLeft > 0) {
      --literalsLeft;
      literal = true;
    } else if (matchesLeft > 0) {
      --matchesLeft;
      literal = false;
    }
    if (t == 0 || literal) {
      w.put(1, 0);
      w.put(8, rng() & 0xFF);
      ++produced;
      continue;
    }
    unsigned position = rng() & 0xFFF;  // may lie at or beyond the fill
    // Close to the newest byte the copy reaches past it; close to the oldest it starts there.
    if (mix.positions == Positions::kNearNewest) position = (produced - 1 - rng() % 20) & 0xFFF;
    if (mix.positions == Positions::kNearOldest) position = (produced + rng() % 20) & 0xFFF;
    const unsigned lengthField = rng() % 16;  // 0 copies one byte
    w.put(1, 1);
    w.put(12, position);
    w.put(4, lengthField);
    produced += lengthField + 1;
  }
  return {w.bytes(), produced};
}

TEST(BulkPathsTest, GeneratedTokenStreamsDecodeAlike) {
  const TokenMix mixes[] = {
      {"mostly literals", 94, Positions::kAnywhere},
      {"half literals", 50, Positions::kAnywhere},
      {"matches only", 0, Positions::kAnywhere},
      {"copies past the newest byte", 60, Positions::kNearNewest},
      {"copies from the oldest byte", 60, Positions::kNearOldest},
      {"long literal runs", 99, Positions::kNearNewest},
      {"literal runs, then match runs", 50, Positions::kAnywhere, 60, 8},
      {"short bursts", 50, Positions::kNearNewest, 4, 4},
  };
  std::mt19937 rng(11);
  for (const TokenMix& mix : mixes) {
    for (int round = 0; round < 8; ++round) {
      const std::size_t tokens = 2000 + rng() % 30000;
      const auto [stream, produced] = tokenStream(rng, tokens, mix);
      const std::string name = std::string(mix.name) + " " + std::to_string(round);
      // The exact count, counts cutting the stream short (often inside the last token, or
      // anywhere in the middle, where the output ends long before the stream) and counts the
      // stream cannot reach.
      std::vector<std::size_t> counts = {
          produced,        produced - 1, produced - rng() % 16, produced - rng() % 80, produced + 1,
          produced + 5000, 0xFFFFFFFFu};
      for (int k = 0; k < 12; ++k) counts.push_back(produced / 4 + rng() % (produced / 2));
      for (std::size_t count : counts) {
        expectAllPathsAgree(withHeader(static_cast<std::uint32_t>(count), stream),
                            name + " count " + std::to_string(count));
      }
      // A stream cut anywhere.
      for (int cut = 0; cut < 4; ++cut) {
        const Bytes part(stream.begin(), stream.begin() + static_cast<long>(rng() % stream.size()));
        expectAllPathsAgree(withHeader(static_cast<std::uint32_t>(produced), part),
                            name + " cut at " + std::to_string(part.size()));
      }
    }
  }
}

// Flipped bits and bytes in an encoder's stream turn literals into matches and back, move
// positions and lengths, and shift every later token.
TEST(BulkPathsTest, MutatedStreamsDecodeAlike) {
  std::mt19937 rng(12);
  const Bytes sources[] = {testing::randomBytes(60000, 256, 13), mixed(60000, 14),
                           textLike(60000, 15)};
  for (const Bytes& input : sources) {
    const Bytes payload = testing::compressBlock(input);
    for (int round = 0; round < 30; ++round) {
      Bytes damaged = payload;
      for (int flips = 1 + static_cast<int>(rng() % 4); flips > 0; --flips) {
        const std::size_t at = 4 + rng() % (damaged.size() - 4);
        if (rng() % 2 == 0) {
          damaged[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        } else {
          damaged[at] = static_cast<std::uint8_t>(rng());
        }
      }
      expectAllPathsAgree(damaged, "mutation " + std::to_string(round));
    }
  }
}

}  // namespace
}  // namespace mrnx::lzss
