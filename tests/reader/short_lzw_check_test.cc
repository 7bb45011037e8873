// The whole-file check of short LZW payloads against the engine. Each payload, sound or
// damaged (the count moved, cut short, a byte added, bits to spare, a bit flipped, random
// codes, no last zero byte), checked alone in a file of its own gives exactly the engine's
// verdict in the check's words; all of them in one file, one after another, give the same
// faults in the same order, so nothing one payload teaches the decoder shows in the next.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lzw/payload_decoder.h"
#include "lzw/seeded_dictionary.h"
#include "lzw/small_string_encoder.h"
#include "reader/compressed_payload.h"
#include "reader/file_check.h"
#include "reader/type_codes.h"
#include "tests/reader/data_file_builder.h"

namespace mrnx::reader {
namespace {

using testing::Bytes;
using testing::DataFileBuilder;

struct Case {
  std::string name;
  std::uint16_t code;  // an LZW type code, 2 to 5
  Bytes payload;       // the count, then the codes
};

std::uint32_t countOf(const Bytes& payload) {
  return payload[0] | payload[1] << 8 | payload[2] << 16 |
         static_cast<std::uint32_t>(payload[3]) << 24;
}

void setCount(Bytes* payload, std::uint32_t count) {
  for (int k = 0; k < 4; ++k) (*payload)[k] = static_cast<std::uint8_t>(count >> (8 * k));
}

// The count and codes the compiler writes for `input` in the seeding of `code`.
Bytes compressed(std::uint16_t code, const Bytes& input) {
  static lzw::SmallStringEncoder encoder;
  Bytes payload(4 + lzw::longestSmallCodes(input.size()));
  setCount(&payload, static_cast<std::uint32_t>(input.size()));
  const std::uint8_t* end =
      encoder.encode(lzwSeedingMode(code), input.data(), input.size(), payload.data() + 4);
  payload.resize(static_cast<std::size_t>(end - payload.data()));
  return payload;
}

// Strings of `n` bytes in all, of the seeded bytes of `code`, each ending in a zero byte.
Bytes strings(std::uint16_t code, std::size_t n, std::uint32_t seed) {
  const lzw::SeededDictionary& seeded = lzw::seededDictionary(lzwSeedingMode(code));
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < n) {
    const std::size_t length = rng() % 12;
    const std::size_t letters = 2 + rng() % 4;  // few letters: much is learned and reused
    for (std::size_t k = 0; k < length && out.size() + 1 < n; ++k) {
      out.push_back(seeded.nodes[1 + rng() % letters].byteValue);
    }
    out.push_back(0);
  }
  return out;
}

std::vector<Case> cases() {
  std::vector<Case> all;
  std::mt19937 rng(5);
  for (std::uint16_t code = 2; code <= 5; ++code) {
    const std::string kind(kindName(code));
    for (const std::size_t n : {0u, 1u, 2u, 5u, 19u, 64u, 300u, 1024u}) {
      const std::string tag = kind + " " + std::to_string(n);
      const Bytes input = strings(code, n, static_cast<std::uint32_t>(n + code));
      const Bytes sound = compressed(code, input);
      all.push_back({tag + " sound", code, sound});
      if (n == 0) continue;
      Bytes unterminated = input;
      unterminated.back() = lzw::seededDictionary(lzwSeedingMode(code)).nodes[1].byteValue;
      all.push_back({tag + " without its zero byte", code, compressed(code, unterminated)});
      for (const int delta : {-1, 1}) {
        Bytes recounted = sound;
        setCount(&recounted, countOf(sound) + static_cast<std::uint32_t>(delta));
        all.push_back({tag + " count " + std::to_string(delta), code, recounted});
      }
      if (sound.size() > 4) {
        all.push_back({tag + " cut", code, Bytes(sound.begin(), sound.end() - 1)});
        Bytes spare = sound;
        spare.back() |= 0x80;
        all.push_back({tag + " spare bit", code, spare});
        Bytes flipped = sound;
        flipped[4 + rng() % (sound.size() - 4)] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        all.push_back({tag + " flipped", code, flipped});
      }
      for (const std::uint8_t extra : {0x00, 0xFF}) {
        Bytes longer = sound;
        longer.push_back(extra);
        all.push_back({tag + " a byte added", code, longer});
      }
      Bytes random = sound;
      for (std::size_t i = 4; i < random.size(); ++i) {
        random[i] = static_cast<std::uint8_t>(rng() % (i % 2 == 0 ? 4 : 256));
      }
      all.push_back({tag + " random codes", code, random});
    }
  }
  return all;
}

// What the check says of `c` alone, from the engine: its reason when the codes do not give
// exactly the count, the unterminated sequence when they do and the last byte is not 0.
// Decoded means the engine ran and gave the count.
std::vector<std::string> engineMessages(const Case& c) {
  const std::uint32_t count = countOf(c.payload);
  const std::span<const std::uint8_t> codes = std::span<const std::uint8_t>(c.payload).subspan(4);
  // A count no stream of this size reaches is refused before any decoding.
  if (!plausibleLength(c.code, count, codes.size())) {
    return {"entry 1:1 at offset 22: uncompressed length " + std::to_string(count) +
            " cannot come from " + std::to_string(codes.size()) + " stream bytes (at most " +
            std::to_string(maxDecodedLength(c.code, codes.size())) + ")"};
  }
  lzw::PayloadDecoder decoder(codes, lzwSeedingMode(c.code), count);
  Bytes out;
  std::string error;
  if (!decoder.decodeAll(&out, &error)) {
    return {"entry 1:1 at offset 26: the stream does not decode: " + error};
  }
  if (!out.empty() && out.back() != 0) {
    return {"entry 1:1 at offset 22: the string sequence does not end in a zero byte"};
  }
  return {};
}

std::vector<std::string> checkMessages(const Bytes& file, CheckSummary* summary) {
  std::vector<Problem> problems;
  (void)checkDataFile(file, &problems, summary);
  std::vector<std::string> out;
  for (const Problem& p : problems) out.push_back(formatProblem(p));
  return out;
}

// The message without where it was found.
std::string reason(const std::string& message) { return message.substr(message.find(": ") + 2); }

TEST(ShortLzwCheckTest, EachPayloadGetsTheEngineVerdict) {
  for (const Case& c : cases()) {
    const Bytes file = DataFileBuilder().entry().sub(c.code, c.payload).build();
    CheckSummary summary;
    const std::vector<std::string> expected = engineMessages(c);
    EXPECT_EQ(checkMessages(file, &summary), expected) << c.name;
    const bool decoded = expected.empty() || expected[0].find("zero byte") != std::string::npos;
    EXPECT_EQ(summary.subentries, 1u) << c.name;
    EXPECT_EQ(summary.decoded, decoded ? 1u : 0u) << c.name;
  }
}

TEST(ShortLzwCheckTest, PayloadsOneAfterAnotherInOneFile) {
  DataFileBuilder builder;
  std::vector<std::string> expected;
  std::uint32_t decoded = 0;
  const std::vector<Case> all = cases();
  for (const Case& c : all) {
    builder.entry().sub(c.code, c.payload);
    const std::vector<std::string> own = engineMessages(c);
    for (const std::string& m : own) expected.push_back(reason(m));
    decoded += own.empty() || own[0].find("zero byte") != std::string::npos ? 1 : 0;
  }
  CheckSummary summary;
  std::vector<std::string> found = checkMessages(builder.build(), &summary);
  for (std::string& m : found) m = reason(m);
  EXPECT_EQ(found, expected);
  EXPECT_EQ(summary.entries, all.size());
  EXPECT_EQ(summary.decoded, decoded);
}

}  // namespace
}  // namespace mrnx::reader
