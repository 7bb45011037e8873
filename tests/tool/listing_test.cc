// The JSON listing against the plain way of writing it: a stream insertion per field and
// printf's "%.4f" for every ratio, on generated data files whose lengths and ratios cover
// the whole range of 32-bit counts, so that every row, digit and rounding must agree.
#include "tool/listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "datafile/format.h"
#include "reader/type_codes.h"
#include "tests/reader/data_file_builder.h"

namespace mrnx::tool {
namespace {

using mrnx::testing::Bytes;
using mrnx::testing::DataFileBuilder;

std::string referenceRatio(std::uint64_t stored, std::uint64_t uncompressed) {
  if (uncompressed == 0) return "null";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4f",
                static_cast<double>(stored) / static_cast<double>(uncompressed));
  return buffer;
}

std::string referenceJsonListing(const reader::DataFile& file) {
  std::ostringstream out;
  std::uint64_t stored = 0, plain = 0, rows = 0;
  for (const reader::Entry& entry : file.entries()) {
    for (const reader::Subentry& sub : entry.subentries) {
      ++rows;
      stored += sub.storedLength;
      plain += sub.uncompressedLength;
      out << "{\"entry\":" << sub.entry << ",\"subentry\":" << sub.index << ",\"kind\":\""
          << reader::kindName(sub.typeCode) << "\",\"code\":" << sub.typeCode
          << ",\"stored\":" << sub.storedLength << ",\"uncompressed\":" << sub.uncompressedLength
          << ",\"ratio\":" << referenceRatio(sub.storedLength, sub.uncompressedLength) << "}\n";
    }
  }
  out << "{\"total\":true,\"version\":" << file.version()
      << ",\"entries\":" << file.entries().size() << ",\"subentries\":" << rows
      << ",\"stored\":" << stored << ",\"uncompressed\":" << plain
      << ",\"ratio\":" << referenceRatio(stored, plain) << "}\n";
  return out.str();
}

// A count drawn from every order of magnitude up to 2^32 - 1.
std::uint32_t anyCount(std::mt19937& random) {
  const int bits = static_cast<int>(random() % 33);
  return bits == 0 ? 0 : static_cast<std::uint32_t>(random() >> (32 - bits));
}

TEST(ListingTest, JsonRowsMatchThePlainWriter) {
  const std::uint16_t kCodes[] = {0, 1, 2, 3, 4, 5, 6, 9};
  std::mt19937 random(11);
  for (int file = 0; file < 12; ++file) {
    const auto version = static_cast<std::int32_t>(random());
    DataFileBuilder builder(file == 0 ? 0 : version);
    const int entries = file == 0 ? 0 : static_cast<int>(random() % 400);
    for (int n = 0; n < entries; ++n) {
      builder.entry();
      const int subentries = static_cast<int>(random() % 6);
      for (int k = 0; k < subentries; ++k) {
        const std::uint16_t code = kCodes[random() % 8];
        Bytes stream(random() % 40, static_cast<std::uint8_t>(random()));
        if (datafile::isCompressed(code)) {
          builder.compressed(code, anyCount(random), stream);
        } else {
          builder.sub(code, stream);
        }
      }
    }
    reader::DataFile data;
    std::string error;
    ASSERT_TRUE(reader::DataFile::open(builder.build(), &data, &error)) << error;
    std::ostringstream fast;
    writeListing(data, true, fast);
    const std::string expected = referenceJsonListing(data);
    ASSERT_EQ(fast.str(), expected) << "file " << file;
  }
}

TEST(ListingTest, JsonRatiosRoundAsPrintfDoes) {
  // {stored, uncompressed}: ratios at and beside the rounding point of the fourth decimal,
  // and the extremes of the uncompressed count.
  const std::uint32_t kPairs[][2] = {
      {4, 80000},       {12, 80000}, {5, 100000}, {15, 100000},   {99995, 100000},
      {199999, 200000}, {4, 3},      {8, 3},      {12345, 24690}, {4, 4294967295u},
      {7, 4294967294u}, {100000, 4}, {6, 0},      {4, 1},         {65539, 131072}};
  for (const auto& pair : kPairs) {
    DataFileBuilder builder(-1);
    builder.entry().compressed(9, pair[1], Bytes(pair[0] - 4, 0x55));
    reader::DataFile data;
    std::string error;
    ASSERT_TRUE(reader::DataFile::open(builder.build(), &data, &error)) << error;
    std::ostringstream fast;
    writeListing(data, true, fast);
    EXPECT_EQ(fast.str(), referenceJsonListing(data)) << pair[0] << "/" << pair[1];
  }
}

}  // namespace
}  // namespace mrnx::tool
