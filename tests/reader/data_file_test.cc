// DataFile on sound files: the worked example field by field, the edge shapes of the layout
// (no entries, empty entries, empty payloads) and payload access by number.
#include "reader/data_file.h"

#include <gtest/gtest.h>

#include "reader/type_codes.h"
#include "tests/reader/data_file_builder.h"

namespace mrnx::reader {
namespace {

using testing::Bytes;
using testing::DataFileBuilder;

// Opens files made by DataFileBuilder and checks what DataFile reports: version, entry offsets,
// subentry fields and payload bytes. Each test asserts that open succeeded before it follows a
// subentry pointer, since findSubentry gives null for numbers that do not exist. The later tests
// cover refused input, where the error text must be filled in and no entries may remain.
TEST(DataFileTest, WorkedExampleMatchesTheFormatDescription) {
  const Bytes bytes = testing::workedExample();
  // The 8-byte header and two 4-byte slots put entry 1 at 16 (0x10). Its 4-byte count, 6-byte
  // record header and 4 payload bytes end at 30 (0x1E), where entry 2 starts.
  const Bytes expected = {0x03, 0, 0,   0,   0x02, 0,    0,    0,    0x10, 0,    0,    0,
                          0x1E, 0, 0,   0,   0x01, 0,    0,    0,    0,    0,    4,    0,
                          0,    0, 'a', 'b', 0,    0,    1,    0,    0,    0,    1,    0,
                          8,    0, 0,   0,   0x01, 0x41, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF};
  // Pins the builder's output first, so that a later mismatch points at the reader.
  ASSERT_EQ(bytes, expected);

  DataFile file;
  std::string error;
  ASSERT_TRUE(DataFile::open(bytes, &file, &error)) << error;
  EXPECT_EQ(file.version(), 3);
  ASSERT_EQ(file.entries().size(), 2u);
  EXPECT_EQ(file.entries()[0].offset, 16u);
  EXPECT_EQ(file.entries()[1].offset, 30u);
  const Subentry* strings = file.findSubentry(1, 1);
  ASSERT_NE(strings, nullptr);
  EXPECT_EQ(strings->typeCode, datafile::codeOf(datafile::WrittenType::kStrings));
  // The record starts after the entry's 4-byte subentry count: 16 + 4 = 20.
  EXPECT_EQ(strings->recordOffset, 20u);
  EXPECT_EQ(strings->storedLength, 4u);
  EXPECT_EQ(strings->uncompressedLength, 4u);
  std::span<const std::uint8_t> payload = file.storedPayload(*strings);
  EXPECT_EQ(Bytes(payload.begin(), payload.end()), (Bytes{'a', 'b', 0, 0}));
  const Subentry* raw = file.findSubentry(2, 1);
  ASSERT_NE(raw, nullptr);
  Bytes decoded;
  ASSERT_TRUE(file.decodedPayload(*raw, &decoded, &error)) << error;
  EXPECT_EQ(decoded, (Bytes{0x01, 0x41, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF}));
  // Entries and subentries are numbered from 1, so 0 is as absent as a number past the end.
  EXPECT_EQ(file.findSubentry(2, 2), nullptr);
  EXPECT_EQ(file.findSubentry(3, 1), nullptr);
  EXPECT_EQ(file.findEntry(0), nullptr);
}

TEST(DataFileTest, EdgeShapesOpen) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::size_t entries;
  };
  const Case cases[] = {
      {"no entries", DataFileBuilder(-7).build(), 0},
      {"entry without subentries", DataFileBuilder().entry().entry().sub(0, {0}).build(), 2},
      {"empty plain payloads", DataFileBuilder().entry().sub(0, {}).sub(1, {}).build(), 1},
      {"empty compressed payload", DataFileBuilder().entry().compressed(9, 0, {}).build(), 1},
  };
  for (const Case& c : cases) {
    DataFile file;
    std::string error;
    EXPECT_TRUE(DataFile::open(c.bytes, &file, &error)) << c.name << ": " << error;
    EXPECT_EQ(file.entries().size(), c.entries) << c.name;
  }
  // The version is signed: -7 is stored as 0xFFFFFFF9 and must come back negative.
  DataFile file;
  std::string error;
  ASSERT_TRUE(DataFile::open(DataFileBuilder(-7).build(), &file, &error));
  EXPECT_EQ(file.version(), -7);
}

TEST(DataFileTest, CompressedRecordCarriesItsUncompressedLength) {
  DataFile file;
  std::string error;
  ASSERT_TRUE(
      DataFile::open(DataFileBuilder().entry().compressed(6, 5, {1, 2, 3}).build(), &file, &error));
  const Subentry* sub = file.findSubentry(1, 1);
  ASSERT_NE(sub, nullptr);
  // The stored length counts the 4-byte uncompressed length as well as the 3 stream bytes. Opening
  // does not decode the stream.
  EXPECT_EQ(sub->storedLength, 7u);
  EXPECT_EQ(sub->uncompressedLength, 5u);
}

TEST(DataFileTest, EveryTruncationIsRefused) {
  const Bytes good = testing::workedExample();
  // Stops short of the full 48 bytes, the one size that is sound.
  for (std::size_t size = 0; size < good.size(); ++size) {
    DataFile file;
    std::string error;
    Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(DataFile::open(cut, &file, &error)) << "size " << size;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(file.entries().empty());
  }
}

TEST(DataFileTest, OpenPathTellsIoFromDamage) {
  DataFile file;
  std::string error;
  // A file that cannot be read has its own result value, and the message is the system's text with
  // no offset in front.
  EXPECT_EQ(DataFile::openPath("/nonexistent/mrnx.dat", &file, &error), OpenResult::kIoError);
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace mrnx::reader
