// Tests of the in-memory data file: writes, back-patches, seeks past the end, and growth far
// beyond the first allocation, checked against a plain byte vector as the reference.
#include "driver/memory_buffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

namespace mrnx::driver {
namespace {

TEST(MemoryBufferTest, PatchesAndSeeksBehaveLikeAFile) {
  MemoryBuffer buffer;
  std::ostream out(&buffer);
  out.write("abcdef", 6);
  out.seekp(2);
  out.put('X');
  EXPECT_EQ(out.tellp(), 3);
  out.seekp(0, std::ios::end);
  out.put('g');
  EXPECT_EQ(buffer.bytes(), "abXdefg");
  out.seekp(10);  // past the end: the gap reads as zero bytes
  out.put('z');
  EXPECT_EQ(buffer.bytes(), std::string("abXdefg\0\0\0z", 11));
  out.seekp(-3, std::ios::cur);
  EXPECT_EQ(out.tellp(), 8);
  EXPECT_TRUE(out.good());
}

TEST(MemoryBufferTest, MatchesAReferenceOverRandomOperations) {
  std::mt19937 random(7);
  MemoryBuffer buffer;
  std::ostream out(&buffer);
  std::string reference;
  std::size_t at = 0;
  for (int step = 0; step < 20000; ++step) {
    int op = random() % 10;
    if (op < 6) {  // a run of bytes, sometimes large
      std::string bytes(random() % (op == 0 ? 70000 : 40), char('a' + random() % 26));
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (reference.size() < at + bytes.size()) reference.resize(at + bytes.size());
      reference.replace(at, bytes.size(), bytes);
      at += bytes.size();
    } else if (op < 9) {  // back to somewhere inside
      at = reference.empty() ? 0 : random() % reference.size();
      out.seekp(static_cast<std::streamoff>(at));
    } else {
      at = reference.size();
      out.seekp(0, std::ios::end);
    }
    ASSERT_EQ(static_cast<std::size_t>(out.tellp()), at);
  }
  EXPECT_EQ(buffer.bytes(), reference);
}

}  // namespace
}  // namespace mrnx::driver
