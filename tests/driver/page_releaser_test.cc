// PageReleaser against releasePages called in line on a copy of the same bytes: ranges handed
// over in pieces, adjacent or not, small (in line) and large (on its thread), with one thread
// and with several, leave the same bytes once the releaser has ended; whatever the platform
// does with released pages, every range asked for is released before the destructor returns
// and no byte outside the ranges is touched.
#include "driver/page_releaser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "driver/page_release.h"

namespace mrnx::driver {
namespace {

TEST(PageReleaser, ReleasesWhatReleasingInLineReleases) {
  constexpr std::size_t kSize = std::size_t(24) << 20;
  constexpr std::size_t kAlign = std::size_t(1) << 16;
  std::mt19937 random(5);
  for (const unsigned threads : {1u, 4u}) {
    // Ranges cut at random from the front, now and then skipping a gap, of sizes around the
    // releaser's in-line bound.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t at = 0; at < kSize - 100;) {
      if (random() % 5 == 0) at = std::min<std::size_t>(at + random() % 70000, kSize - 100);
      const std::size_t size = std::min(kSize - 100 - at, std::size_t(random() % (3 << 20)));
      ranges.emplace_back(at, size);
      at += size;
    }
    // Both copies in one block, at the same offset from a page start (of any size up to the
    // alignment), so that the same ranges hold the same whole pages.
    std::vector<char> storage(2 * kSize + 2 * kAlign, 'x');
    const auto start = reinterpret_cast<std::uintptr_t>(storage.data());
    char* const released = storage.data() + ((start + kAlign - 1) / kAlign * kAlign - start) + 100;
    char* const inLine = released + kSize;
    {
      PageReleaser releaser(threads);
      for (const auto& [at, size] : ranges) releaser.release(released + at, size);
    }
    for (const auto& [at, size] : ranges) releasePages(inLine + at, size);
    EXPECT_TRUE(std::equal(released, released + kSize, inLine)) << threads << " threads";
  }
}

}  // namespace
}  // namespace mrnx::driver
