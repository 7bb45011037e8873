// decodePayload: round trips of large inputs, the decoding rules an encoder never exercises
// (positions beyond the fill, a length field of 0), and damaged payloads that must fail with
// their exact message, without reading outside the payload or allocating what it claims.
#include "lzss/payload_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "lzss_test_util.h"

namespace mrnx::lzss {
namespace {

using testing::Bytes;

Bytes withHeader(std::uint32_t count, const Bytes& stream) {
  Bytes payload(4 + stream.size());
  for (int k = 0; k < 4; ++k) payload[k] = static_cast<std::uint8_t>(count >> (8 * k));
  for (std::size_t i = 0; i < stream.size(); ++i) payload[4 + i] = stream[i];
  return payload;
}

TEST(PayloadDecoderTest, LargeInputsRoundTrip) {
  std::vector<std::pair<std::string, Bytes>> inputs;
  inputs.push_back({"random", testing::randomBytes(3 << 20, 256, 1)});
  inputs.push_back({"two letters", testing::randomBytes(2 << 20, 2, 2)});
  inputs.push_back({"one byte", Bytes(2 << 20, 0)});
  Bytes table;
  for (std::uint32_t i = 0; table.size() < (2 << 20); ++i) {
    for (int k = 0; k < 4; ++k)
      table.push_back(static_cast<std::uint8_t>((i * 2654435761u >> 28) >> k));
  }
  inputs.push_back({"small integers", table});
  for (const auto& [name, input] : inputs) {
    const Bytes payload = testing::compressBlock(input);
    Bytes back;
    std::string error;
    ASSERT_TRUE(decodePayload(payload, &back, &error)) << name << ": " << error;
    EXPECT_TRUE(back == input) << name;
  }
}

// Streams no encoder writes but whose meaning is fixed: a position at or beyond the fill is
// taken modulo the fill, and a length field of 0 copies one byte.
TEST(PayloadDecoderTest, PositionsModuloFillAndZeroLength) {
  // Literal a, literal b, a match at position 5 (5 mod 2 = 1) of length 3 (b a b), then a
  // match at position 0 with the length field 0 (one byte: a).
  auto build = [](const std::vector<std::pair<int, unsigned>>& fields) {
    Bytes out;
    int bit = 0;
    for (auto [n, v] : fields) {
      for (int k = 0; k < n; ++k, ++bit) {
        if (bit % 8 == 0) out.push_back(0);
        out.back() |= static_cast<std::uint8_t>(((v >> k) & 1) << (bit % 8));
      }
    }
    return out;
  };
  const Bytes s =
      build({{1, 0}, {8, 'a'}, {1, 0}, {8, 'b'}, {1, 1}, {12, 5}, {4, 2}, {1, 1}, {12, 0}, {4, 0}});
  Bytes back;
  std::string error;
  ASSERT_TRUE(decodePayload(withHeader(6, s), &back, &error)) << error;
  EXPECT_EQ(back, (Bytes{'a', 'b', 'b', 'a', 'b', 'a'}));
}

struct Damaged {
  const char* name;
  Bytes payload;
  const char* message;
};

TEST(PayloadDecoderTest, DamagedPayloadsFailCleanly) {
  const Damaged cases[] = {
      {"no header", {}, "payload of 0 bytes is shorter than its 4-byte length header"},
      {"short header", {1, 0, 0}, "payload of 3 bytes is shorter than its 4-byte length header"},
      {"match first", withHeader(2, {0x01, 0x00, 0x00}),
       "match token before any byte was produced"},
      {"no stream", withHeader(1, {}), "stream ends after 0 of 1 bytes"},
      {"stream cut inside a literal", withHeader(1, {0xC2}), "stream ends after 0 of 1 bytes"},
      {"stream cut inside a match", withHeader(4, {0xC2, 0x02, 0x80}),
       "stream ends after 1 of 4 bytes"},
      {"count beyond the stream", withHeader(5, {0xC2, 0x02, 0x80, 0x00}),
       "stream ends after 4 of 5 bytes"},
      {"huge count, tiny stream", withHeader(0xFFFFFFFFu, {0xC2, 0x02, 0x80, 0x00, 0x00, 0x00}),
       "stream ends after 6 of 4294967295 bytes"},
      {"last token past the count", withHeader(3, {0xC2, 0x02, 0x80, 0x00}),
       "token of 3 bytes runs past the count of 3 at byte 1"},
  };
  for (const Damaged& c : cases) {
    Bytes back;
    std::string error;
    EXPECT_FALSE(decodePayload(c.payload, &back, &error)) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
    EXPECT_LE(back.capacity(), c.payload.size() * 8 + 64) << c.name;
  }
}

// Cutting a good payload anywhere, or flipping any bit of a short one, never crashes and
// either fails or restores exactly the count.
TEST(PayloadDecoderTest, TruncatedAndFlippedPayloads) {
  const Bytes input = testing::randomBytes(600, 3, 9);
  const Bytes payload = testing::compressBlock(input);
  for (std::size_t cut = 0; cut < payload.size(); ++cut) {
    Bytes back;
    std::string error;
    EXPECT_FALSE(decodePayload(Bytes(payload.begin(), payload.begin() + cut), &back, &error))
        << cut;
    EXPECT_FALSE(error.empty());
  }
  for (std::size_t bit = 32; bit < payload.size() * 8; ++bit) {
    Bytes damaged = payload;
    damaged[bit / 8] ^= static_cast<std::uint8_t>(1 << (bit % 8));
    Bytes back;
    std::string error;
    if (decodePayload(damaged, &back, &error)) {
      EXPECT_EQ(back.size(), input.size()) << bit;
    }
  }
}

}  // namespace
}  // namespace mrnx::lzss
