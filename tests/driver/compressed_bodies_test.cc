// CompressedBodies::rejects, as the reading thread runs it when workers compress, against the
// plain byte-by-byte test of the LZW kind's set: random strings of every length up to a few
// words, mostly inside the set, now and then with one byte outside at any place (in a group
// of eight or among the last bytes), for each kind.
#include "driver/compressed_bodies.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace mrnx::driver {
namespace {

TEST(CompressedBodies, RejectsWhatTheByteByByteTestRejects) {
  std::mt19937 random(3);
  for (const SubentryType type :
       {SubentryType::kStrCmp, SubentryType::kStrCmpK, SubentryType::kStrCmpT,
        SubentryType::kStrCmpA, SubentryType::kStrCmpX, SubentryType::kRawDataCompX}) {
    // With a worker: the reading thread checks each string (in line, the engine does).
    std::unique_ptr<DeferredPayloads> payloads;
    CompressedBodies bodies(payloads, 2);
    OutputBlock blocks;
    bodies.open(type, blocks);
    const std::uint8_t bit = kKindEngines[static_cast<std::size_t>(type)].classBit;
    // The bytes of the kind's set, to draw from.
    std::string inside;
    for (int b = 0; b < 256; ++b) {
      if ((lzw::charClass[static_cast<std::size_t>(b)] & bit) != 0) inside += static_cast<char>(b);
    }
    for (int round = 0; round < 3000; ++round) {
      std::string text(random() % 40, ' ');
      for (char& c : text) c = inside[random() % inside.size()];
      if (!text.empty() && random() % 2 == 0) text[random() % text.size()] = char(random() % 256);
      bool outside = false;
      for (const char c : text) outside |= (lzw::charClass[std::uint8_t(c)] & bit) == 0;
      ASSERT_EQ(bodies.rejects(text), outside) << int(type) << " '" << text << "'";
    }
    bodies.close(blocks.size());
    EXPECT_FALSE(bodies.rejects(std::string(1, '\x80')));  // none open
  }
}

}  // namespace
}  // namespace mrnx::driver
