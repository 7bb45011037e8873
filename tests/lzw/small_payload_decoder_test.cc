// The small-payload path of decodePayload and decodePayloadStream, and the small decoder's
// verdict alone, against the engine's decodeAll, which defines the bytes and the verdicts: payloads
// of every seeding and every length up to the small limit, sound, damaged (cut short, a bit
// flipped, the count moved, bytes added) and made of random codes, decoded by one decoder one after
// another, so that nothing one payload taught may show in the next.
#include "lzw/small_payload_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lzw/payload_decoder.h"
#include "lzw/stream_decoder.h"
#include "test_support.h"

namespace mrnx::lzw::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Decoded {
  bool ok;
  Bytes bytes;
  std::string error;
};

// The engine's verdict: a fresh PayloadDecoder's decodeAll.
Decoded byEngine(const Bytes& payload, std::uint16_t mode) {
  Decoded d{false, {}, {}};
  if (payload.size() < 4) return d;
  const std::uint32_t count = payload[0] | payload[1] << 8 | payload[2] << 16 |
                              static_cast<std::uint32_t>(payload[3]) << 24;
  PayloadDecoder decoder(std::span<const std::uint8_t>(payload).subspan(4), mode, count);
  d.ok = decoder.decodeAll(&d.bytes, &d.error);
  return d;
}

void expectSameVerdicts(const Bytes& payload, std::uint16_t mode, const std::string& what) {
  const Decoded expected = byEngine(payload, mode);
  Decoded whole{false, {}, {}};
  whole.ok = decodePayload(payload, mode, &whole.bytes, &whole.error);
  if (!expected.ok) {
    EXPECT_FALSE(whole.ok) << what;
    EXPECT_EQ(whole.error, expected.error) << what;
    EXPECT_TRUE(whole.bytes.empty()) << what;
  } else {
    EXPECT_TRUE(whole.ok) << what << ": " << whole.error;
    EXPECT_EQ(whole.bytes, expected.bytes) << what;
  }
  // The stream form hands on what came before a fault as well.
  Decoded streamed{false, {}, {}};
  streamed.ok = decodePayloadStream(
      payload, mode,
      [&](std::span<const std::uint8_t> piece) {
        streamed.bytes.insert(streamed.bytes.end(), piece.begin(), piece.end());
      },
      &streamed.error);
  EXPECT_EQ(streamed.ok, expected.ok) << what;
  EXPECT_EQ(streamed.error, expected.error) << what;
  EXPECT_EQ(streamed.bytes, expected.bytes) << what;
  // The verdict alone, from one decoder that every payload goes through in turn.
  if (payload.size() < 4) return;
  const std::uint32_t count = payload[0] | payload[1] << 8 | payload[2] << 16 |
                              static_cast<std::uint32_t>(payload[3]) << 24;
  if (count > kSmallInput) return;
  static const auto decoder = std::make_unique<SmallPayloadDecoder>();
  const bool sound =
      decoder->decodesSoundly(std::span<const std::uint8_t>(payload).subspan(4), mode, count);
  EXPECT_EQ(sound, expected.ok) << what << ": " << expected.error;
  if (sound) {
    EXPECT_EQ(Bytes(decoder->text().begin(), decoder->text().end()), expected.bytes) << what;
  }
  // Read where they stand, with bytes after them that must not count: all ones, which read as
  // codes no seeding holds, and all zeros, which read as the root.
  for (const std::uint8_t past : {0xFF, 0x00}) {
    Bytes codes(payload.begin() + 4, payload.end());
    codes.insert(codes.end(), 8, past);
    const bool inPlace = decoder->decodesSoundly(
        std::span<const std::uint8_t>(codes).first(payload.size() - 4), mode, count, 8);
    EXPECT_EQ(inPlace, expected.ok) << what << " read in place, then " << int{past};
    if (inPlace) {
      EXPECT_EQ(Bytes(decoder->text().begin(), decoder->text().end()), expected.bytes) << what;
    }
  }
}

// A subentry's input ends with a string's zero byte.
Bytes payloadOf(std::uint16_t mode, Bytes input) {
  if (input.empty() || input.back() != 0) input.push_back(0);
  if (input.size() > kSmallInput) input.resize(kSmallInput);
  input.back() = 0;
  return compressBytes(mode, input);
}

TEST(SmallPayloadDecoderTest, SoundPayloadsOfEverySeedingAndLength) {
  for (std::uint16_t mode = 0; mode <= 4; ++mode) {
    for (std::size_t n = 0; n <= 300; n += (n < 40 ? 1 : 13)) {
      const auto seed = static_cast<std::uint32_t>(n * 5 + mode);
      expectSameVerdicts(payloadOf(mode, shortStrings(mode, n, seed)), mode, "short");
      expectSameVerdicts(payloadOf(mode, longText(mode, n, seed)), mode, "text");
      expectSameVerdicts(payloadOf(mode, randomBytes(mode, n, seed)), mode, "random");
    }
    for (const std::size_t n : {kSmallInput - 1, kSmallInput, kSmallInput + 1}) {
      expectSameVerdicts(payloadOf(mode, randomBytes(mode, n, 3)), mode, "random at the limit");
      expectSameVerdicts(compressBytes(mode, longText(mode, n, 4)), mode, "text at the limit");
    }
    const Bytes seeded = seededBytes(mode);
    expectSameVerdicts(payloadOf(mode, Bytes(600, seeded.front())), mode, "a run");
  }
}

TEST(SmallPayloadDecoderTest, DamagedPayloadsGetTheEngineVerdicts) {
  std::mt19937 rng(11);
  for (std::uint16_t mode = 0; mode <= 3; ++mode) {
    for (std::size_t n : {1u, 2u, 7u, 30u, 200u, 1000u}) {
      const Bytes sound =
          payloadOf(mode, rng() % 2 == 0 ? longText(mode, n, mode) : randomBytes(mode, n, mode));
      const std::string tag = "mode " + std::to_string(mode) + " n " + std::to_string(n);
      for (std::size_t cut = 4; cut < sound.size(); cut += 1 + sound.size() / 40) {
        expectSameVerdicts(Bytes(sound.begin(), sound.begin() + cut), mode, tag + " cut");
      }
      for (int k = 0; k < 60; ++k) {
        Bytes flipped = sound;
        flipped[4 + rng() % (flipped.size() - 4)] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        expectSameVerdicts(flipped, mode, tag + " flipped");
      }
      for (const int delta : {-3, -1, 1, 2, 900}) {
        Bytes recounted = sound;
        const auto count =
            static_cast<std::uint32_t>(static_cast<std::int64_t>(sound[0] | sound[1] << 8) + delta);
        recounted[0] = static_cast<std::uint8_t>(count);
        recounted[1] = static_cast<std::uint8_t>(count >> 8);
        expectSameVerdicts(recounted, mode, tag + " count " + std::to_string(delta));
      }
      for (const std::uint8_t extra : {0x00, 0x01, 0xFF}) {
        Bytes longer = sound;
        longer.push_back(extra);
        expectSameVerdicts(longer, mode, tag + " a byte added");
      }
    }
  }
}

// Every length up to the small limit in every seeding, one after another on one decoder:
// each learned-code path (seeded runs, learned codes, cursors that run across codes, widths
// that grow) meets every length.
TEST(SmallPayloadDecoderTest, EveryLengthUpToTheLimit) {
  for (std::uint16_t mode = 0; mode <= 3; ++mode) {
    const Bytes seeded = seededBytes(mode);
    for (std::size_t n = 1; n <= kSmallInput; ++n) {
      const auto seed = static_cast<std::uint32_t>(n * 7 + mode);
      const std::string tag = "mode " + std::to_string(mode) + " n " + std::to_string(n);
      expectSameVerdicts(
          payloadOf(mode, n % 2 == 0 ? shortStrings(mode, n, seed) : randomBytes(mode, n, seed)),
          mode, tag);
      // Runs of one byte and of two make strings that the cursor walks past their own end.
      Bytes runs(n, seeded[n % seeded.size()]);
      for (std::size_t i = 0; i < n; i += 3) runs[i] = seeded[(n + i / 50) % seeded.size()];
      expectSameVerdicts(payloadOf(mode, runs), mode, tag + " runs");
    }
  }
}

// Codes that no encoder wrote: random bytes behind counts of every size up to the limit, so
// codes past the count, codes not yet made, streams that end inside a code and trailing bits
// all come up, at every width.
TEST(SmallPayloadDecoderTest, RandomCodesGetTheEngineVerdicts) {
  std::mt19937 rng(29);
  for (int round = 0; round < 20000; ++round) {
    const auto mode = static_cast<std::uint16_t>(round % 5);
    const std::uint32_t count = round % 3 == 0 ? rng() % 8 : rng() % (kSmallInput + 1);
    Bytes payload(4 + rng() % (round % 2 == 0 ? 16 : 1500));
    for (int k = 0; k < 4; ++k) payload[k] = static_cast<std::uint8_t>(count >> (8 * k));
    // Small code values keep to codes that exist for longer, so faults come late too.
    const std::uint32_t top = round % 4 == 0 ? 256 : 1u << (1 + rng() % 8);
    for (std::size_t i = 4; i < payload.size(); ++i) {
      payload[i] = static_cast<std::uint8_t>(rng() % top);
    }
    expectSameVerdicts(payload, mode, "round " + std::to_string(round));
  }
}

// A decoder that has decoded more payloads of a seeding than its row stamps count starts that
// seeding's rows afresh: the entries, the always-current ones of codes that are not seeded
// included, must then read as before, with payloads of every seeding in turn.
TEST(SmallPayloadDecoderTest, RowsStartAfreshWhenTheStampsRunOut) {
  struct Case {
    std::uint16_t mode;
    Bytes payload;
    Decoded expected;
  };
  std::vector<Case> cases;
  for (std::uint16_t mode = 0; mode <= 3; ++mode) {
    for (const std::size_t n : {20u, 90u}) {
      Bytes payload = payloadOf(mode, shortStrings(mode, n, static_cast<std::uint32_t>(n + mode)));
      Decoded expected = byEngine(payload, mode);
      ASSERT_TRUE(expected.ok);
      cases.push_back({mode, std::move(payload), std::move(expected)});
    }
  }
  const auto decoder = std::make_unique<SmallPayloadDecoder>();
  // More payloads of each seeding than there are stamps, and more again after the fresh start.
  for (std::size_t round = 0; round < 4 * 70000; ++round) {
    const Case& c = cases[round % cases.size()];
    const auto codes = std::span<const std::uint8_t>(c.payload).subspan(4);
    const bool sound = decoder->decodesSoundly(codes, c.mode, c.expected.bytes.size());
    const bool same = sound && std::equal(decoder->text().begin(), decoder->text().end(),
                                          c.expected.bytes.begin(), c.expected.bytes.end());
    ASSERT_TRUE(same) << "round " << round << " mode " << c.mode;
  }
}

// Leases held at once hold decoders of their own, whichever of them is the resident one, and
// a decoder put back serves the next lease as a fresh one would.
TEST(SmallPayloadDecoderTest, LeasesHeldAtOnceDecodeApart) {
  const Bytes first = payloadOf(3, shortStrings(3, 200, 1));
  const Bytes second = payloadOf(0, longText(0, 300, 2));
  const Decoded expectFirst = byEngine(first, 3);
  const Decoded expectSecond = byEngine(second, 0);
  ASSERT_TRUE(expectFirst.ok && expectSecond.ok);
  auto codes = [](const Bytes& payload) {
    return std::span<const std::uint8_t>(payload).subspan(4);
  };
  auto bytes = [](const SmallPayloadDecoder& d) { return Bytes(d.text().begin(), d.text().end()); };
  for (int round = 0; round < 3; ++round) {
    SmallDecoderLease a;
    SmallDecoderLease b;
    ASSERT_NE(&a.decoder(), &b.decoder());
    for (int k = 0; k < 2; ++k) {
      ASSERT_TRUE(a.decoder().decodesSoundly(codes(first), 3, expectFirst.bytes.size()));
      ASSERT_TRUE(b.decoder().decodesSoundly(codes(second), 0, expectSecond.bytes.size()));
      EXPECT_EQ(bytes(a.decoder()), expectFirst.bytes);
      EXPECT_EQ(bytes(b.decoder()), expectSecond.bytes);
    }
  }
}

}  // namespace
}  // namespace mrnx::lzw::testing
