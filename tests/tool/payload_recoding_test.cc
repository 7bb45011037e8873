// The recoding decompile runs on every compressed payload, against a plain reference: decode
// the whole payload, compress what it gave with the compiler's engine and compare the two
// payloads. Many generated payloads of every compressed code, as the compiler writes them and
// damaged, must get the reference's verdict, its bytes and its first differing offset; and a
// sink that asks for less ends the work or the recoding when it says so.
#include "tool/payload_recoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "lzss/payload_decoder.h"
#include "lzw/char_class.h"
#include "lzw/payload_decoder.h"
#include "tests/tool/engine_payloads.h"

namespace mrnx::testing {
namespace {

Bytes compilerPayload(std::uint16_t code, const Bytes& decoded) {
  return datafile::isLzw(code) ? compilerLzw(datafile::lzwMode(code), decoded)
                               : compilerLzss(decoded);
}

// A string sequence (or a block for code 9) of bytes the code's engine can take; runs and
// repeats make long matches.
Bytes content(std::uint16_t code, std::mt19937& rng) {
  std::vector<std::uint8_t> alphabet;
  const std::uint8_t classBit =
      datafile::isLzw(code) ? lzw::classBitForMode(datafile::lzwMode(code)) : lzw::kClassAny;
  for (int b = 1; b < 256; ++b) {
    if ((lzw::charClass[static_cast<std::size_t>(b)] & classBit) != 0) {
      alphabet.push_back(static_cast<std::uint8_t>(b));
    }
  }
  const std::size_t letters = 1 + rng() % std::min<std::size_t>(alphabet.size(), 20);
  Bytes out;
  const std::size_t size = rng() % 4 == 0 ? rng() % 20 : rng() % 200000;
  while (out.size() < size) {
    if (rng() % 3 == 0 && !out.empty()) {
      const std::size_t from = rng() % out.size();
      const std::size_t n = std::min<std::size_t>(out.size() - from, rng() % 300);
      out.insert(out.end(), out.begin() + static_cast<std::ptrdiff_t>(from),
                 out.begin() + static_cast<std::ptrdiff_t>(from + n));
    } else {
      out.insert(out.end(), rng() % 40, alphabet[rng() % letters]);
    }
    if (code != datafile::codeOf(datafile::WrittenType::kLzssBytes)) out.push_back(0);
  }
  return out;
}

// Damage of one kind, or none. Each draw is its own statement, so that every compiler makes
// the same damage.
Bytes damaged(Bytes payload, std::mt19937& rng) {
  const std::uint32_t kind = rng() % 6;
  const std::uint32_t where = rng();
  const auto bit = static_cast<std::uint8_t>(1u << rng() % 8);
  switch (kind) {
    case 0: return payload;
    case 1:
      if (payload.size() > 4) payload[4 + where % (payload.size() - 4)] ^= bit;
      return payload;
    case 2: payload.push_back(static_cast<std::uint8_t>(where)); return payload;
    case 3:
      if (payload.size() > 4) payload.pop_back();
      return payload;
    case 4: payload[where % 4] ^= bit; return payload;
    default:
      if (payload.size() > 4) payload.back() |= 0x80;
      return payload;
  }
}

// The reference: the whole-payload decoders, and the engine's payload of what they give.
struct Reference {
  bool decoded = false;
  Bytes bytes;
  bool comparable = false;  // decoded, and there is a payload of the compiler's for the bytes
  bool same = false;
  std::size_t differsAt = 0;
};

Reference reference(std::uint16_t code, const Bytes& payload) {
  Reference r;
  std::string error;
  r.decoded = datafile::isLzw(code)
                  ? lzw::decodePayload(payload, datafile::lzwMode(code), &r.bytes, &error)
                  : lzss::decodePayload(payload, &r.bytes, &error);
  // As the reader judges it: the decoded bytes must also be as many as the payload says.
  r.decoded = r.decoded && r.bytes.size() == datafile::decodeLe32(payload.data());
  if (!r.decoded) return r;
  // The compiler feeds whole strings: LZW bytes that do not end a string have no payload of
  // the compiler's to compare with, and are never the same.
  if (datafile::isLzw(code) && !r.bytes.empty() && r.bytes.back() != 0) return r;
  r.comparable = true;
  const Bytes again = compilerPayload(code, r.bytes);
  r.same = again == payload;
  r.differsAt = static_cast<std::size_t>(
      std::mismatch(payload.begin(), payload.end(), again.begin(), again.end()).first -
      payload.begin());
  return r;
}

TEST(PayloadRecodingTest, AgreesWithTheWholePayloadReference) {
  std::mt19937 rng(11);
  int same = 0;
  int differ = 0;
  for (int round = 0; round < 120; ++round) {
    const std::uint16_t codes[] = {2, 3, 4, 5, 6, 9};
    const std::uint16_t code = codes[round % 6];
    const Bytes payload = damaged(compilerPayload(code, content(code, rng)), rng);
    const Reference want = reference(code, payload);
    Bytes got;
    const tool::Recoding r =
        tool::recodePayload(code, payload, [&got](std::span<const std::uint8_t> piece) {
          got.insert(got.end(), piece.begin(), piece.end());
          return tool::Wanted::kMore;
        });
    SCOPED_TRACE("round " + std::to_string(round) + ", code " + std::to_string(code));
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.same, want.same);
    if (want.decoded) {
      // Whatever the reference decodes, the recoding decodes to the same bytes.
      ASSERT_TRUE(r.decoded);
      EXPECT_TRUE(got == want.bytes);
      if (want.comparable && !want.same) {
        EXPECT_EQ(r.differsAt, want.differsAt);
      }
    }
    if (r.same) {
      EXPECT_TRUE(got == want.bytes);
    }
    (want.same ? same : differ) += 1;
  }
  EXPECT_GT(same, 10);
  EXPECT_GT(differ, 10);
}

TEST(PayloadRecodingTest, TheSinkEndsTheWorkOrTheRecoding) {
  std::mt19937 rng(5);
  for (std::uint16_t code : {2, 6, 9}) {
    Bytes input;
    while (input.size() < 300000) {
      const Bytes more = content(code, rng);
      input.insert(input.end(), more.begin(), more.end());
    }
    const Bytes payload = compilerPayload(code, input);
    int calls = 0;
    tool::Recoding r = tool::recodePayload(code, payload, [&](std::span<const std::uint8_t>) {
      ++calls;
      return tool::Wanted::kStop;
    });
    EXPECT_TRUE(r.stopped) << code;
    EXPECT_EQ(calls, 1) << code;

    Bytes got;
    r = tool::recodePayload(code, payload, [&](std::span<const std::uint8_t> piece) {
      got.insert(got.end(), piece.begin(), piece.end());
      return tool::Wanted::kBytesOnly;
    });
    EXPECT_FALSE(r.stopped) << code;
    EXPECT_TRUE(r.decoded) << code;
    EXPECT_FALSE(r.same) << code;
    EXPECT_TRUE(got == input) << code;
  }
}

// What a recoding gave and what its sink was handed, piece by piece.
struct Seen {
  tool::Recoding recoding;
  std::vector<Bytes> pieces;
};

Seen recodeWith(std::uint16_t code, const Bytes& payload, tool::Wanted answer, bool byEngines) {
  Seen seen;
  auto sink = [&seen, answer](std::span<const std::uint8_t> piece) {
    seen.pieces.emplace_back(piece.begin(), piece.end());
    return answer;
  };
  seen.recoding = byEngines ? tool::recodePayloadByEngines(code, payload, sink)
                            : tool::recodePayload(code, payload, sink);
  return seen;
}

// Short LZW payloads take their own way, held here to the engines' way on every field and
// every sink call: payloads of every seeding and of lengths up to past the short limit, as
// the compiler writes them, damaged, with matches cut short, and random codes; with sinks
// that want more, the bytes alone, or nothing.
TEST(PayloadRecodingTest, ShortLzwPayloadsGetTheEnginesRecoding) {
  std::mt19937 rng(23);
  const tool::Wanted answers[] = {tool::Wanted::kMore, tool::Wanted::kBytesOnly,
                                  tool::Wanted::kStop};
  int same = 0;
  int differ = 0;
  for (int round = 0; round < 1500; ++round) {
    const auto code = static_cast<std::uint16_t>(2 + round % 4);
    Bytes payload;
    if (round % 5 == 4) {
      // Random codes behind a small count: faults of every kind, early and late.
      const std::uint32_t count = rng() % 1100;
      payload.resize(4 + rng() % 60);
      datafile::encodeLe32(reinterpret_cast<char*>(payload.data()), count);
      for (std::size_t i = 4; i < payload.size(); ++i)
        payload[i] = static_cast<std::uint8_t>(rng());
    } else {
      Bytes input = content(code, rng);
      const std::size_t size = round % 3 == 0 ? rng() % 1030 : rng() % 100;
      if (input.size() > size) input.resize(size);
      if (!input.empty() && rng() % 8 != 0) input.back() = 0;
      // Matches cut short decode to the same bytes through codes the compiler does not write.
      payload = round % 5 == 3 ? CutMatches(datafile::lzwMode(code), rng()).code(input)
                               : damaged(compilerPayload(code, input), rng);
    }
    const tool::Wanted answer = answers[round % 7 == 0 ? 1 + rng() % 2 : 0];
    const Seen want = recodeWith(code, payload, answer, true);
    const Seen got = recodeWith(code, payload, answer, false);
    SCOPED_TRACE("round " + std::to_string(round) + ", code " + std::to_string(code));
    EXPECT_EQ(got.recoding.stopped, want.recoding.stopped);
    EXPECT_EQ(got.recoding.decoded, want.recoding.decoded);
    EXPECT_EQ(got.recoding.same, want.recoding.same);
    EXPECT_EQ(got.recoding.differsAt, want.recoding.differsAt);
    EXPECT_TRUE(got.pieces == want.pieces);
    same += want.recoding.same ? 1 : 0;
    differ += want.recoding.decoded && !want.recoding.same ? 1 : 0;
  }
  EXPECT_GT(same, 150);
  EXPECT_GT(differ, 150);
}

}  // namespace
}  // namespace mrnx::testing
