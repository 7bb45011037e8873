// The table of damaged data files: each takes a good file, damages one field and expects the
// exact message that opening gives, and the same message as the only fault the whole-file
// check lists. A second table damages two fields and expects both to be listed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reader/compressed_payload.h"
#include "reader/data_file.h"
#include "reader/file_check.h"
#include "tests/reader/data_file_builder.h"

namespace mrnx::reader {
namespace {

using testing::Bytes;
using testing::DataFileBuilder;

struct Damage {
  const char* name;
  std::function<Bytes()> make;
  const char* message;
};

Bytes example() { return testing::workedExample(); }

Bytes withSet32(Bytes b, std::size_t at, std::uint32_t v) {
  DataFileBuilder::set32(&b, at, v);
  return b;
}

std::vector<std::string> checkMessages(const Bytes& bytes) {
  std::vector<Problem> problems;
  CheckSummary summary;
  (void)checkDataFile(bytes, &problems, &summary);
  std::vector<std::string> out;
  for (const Problem& p : problems) out.push_back(formatProblem(p));
  return out;
}

const std::vector<Damage>& damages() {
  static const std::vector<Damage> table = {
      {"truncated header",
       [] {
         Bytes b = example();
         b.resize(5);
         return b;
       },
       "offset 0: the file holds 5 bytes, too few for the 8-byte header"},
      {"entry count past the end", [] { return withSet32(example(), 4, 0xFFFF); },
       "offset 4: an index of 65535 entries needs 262140 bytes, the file holds 48"},
      {"huge entry count", [] { return withSet32(example(), 4, 0xFFFFFFFF); },
       "offset 4: an index of 4294967295 entries needs 17179869180 bytes, the file holds 48"},
      {"slot outside the file", [] { return withSet32(example(), 12, 200); },
       "entry 2 at offset 12: index slot holds 200, outside the file of 48 bytes"},
      {"first slot not after the index", [] { return withSet32(example(), 8, 17); },
       "entry 1 at offset 8: index slot holds 17, but the index ends at 16"},
      {"slots out of order", [] { return withSet32(example(), 12, 16); },
       "entry 2 at offset 12: index slot holds 16, not above the slot of entry 1 (16)"},
      {"slot after a gap", [] { return withSet32(example(), 12, 31); },
       "entry 2 at offset 12: index slot holds 31, but entry 1 ends at 30"},
      {"length past the entry", [] { return withSet32(example(), 22, 5); },
       "entry 1:1 at offset 22: payload length 5 runs past the end of the entry (4 bytes remain)"},
      {"length past the file", [] { return withSet32(example(), 36, 0x7FFFFFFF); },
       "entry 2:1 at offset 36: payload length 2147483647 runs past the end of the entry (8 bytes "
       "remain)"},
      {"unknown type code",
       [] {
         Bytes b = example();
         DataFileBuilder::set16(&b, 34, 7);
         return b;
       },
       "entry 2:1 at offset 34: unknown type code 7"},
      {"subentry count too high", [] { return withSet32(example(), 16, 2); },
       "entry 1:2 at offset 30: the record header needs 6 bytes, 0 remain in the entry"},
      {"trailing byte",
       [] {
         Bytes b = example();
         b.push_back(0);
         return b;
       },
       "offset 48: the file goes on for 1 bytes after the last entry"},
      {"bytes after an empty index",
       [] {
         Bytes b = DataFileBuilder().build();
         b.push_back(0);
         return b;
       },
       "offset 8: the file goes on for 1 bytes after the last entry"},
      {"truncated subentry count",
       [] {
         Bytes b = DataFileBuilder().entry().build();
         b.pop_back();
         return b;
       },
       "entry 1 at offset 12: the subentry count needs 4 bytes, 3 remain in the entry"},
      {"compressed payload shorter than 4 bytes",
       [] {
         return DataFileBuilder().entry().sub(9, {0, 0, 0}).build();
       },
       "entry 1:1 at offset 18: compressed payload of 3 bytes is shorter than its 4-byte "
       "uncompressed length"},
  };
  return table;
}

TEST(DamagedFileTest, OpeningGivesTheExactMessage) {
  for (const Damage& d : damages()) {
    DataFile file;
    std::string error;
    EXPECT_FALSE(DataFile::open(d.make(), &file, &error)) << d.name;
    EXPECT_EQ(error, d.message) << d.name;
  }
}

TEST(DamagedFileTest, TheCheckListsExactlyThatFault) {
  for (const Damage& d : damages()) {
    EXPECT_EQ(checkMessages(d.make()), std::vector<std::string>{d.message}) << d.name;
  }
}

TEST(DamagedFileTest, TheCheckListsEveryFault) {
  // Three entries; entry 1's type code and entry 3's slot are damaged.
  Bytes b =
      DataFileBuilder().entry().sub(0, {'x', 0}).entry().sub(1, {1, 2}).entry().sub(1, {3}).build();
  DataFileBuilder::set16(&b, 24, 8);
  DataFileBuilder::set32(&b, 16, 100);
  EXPECT_EQ(checkMessages(b),
            (std::vector<std::string>{"entry 1:1 at offset 24: unknown type code 8",
                                      "entry 3 at offset 16: index slot holds 100, outside the "
                                      "file of 55 bytes"}));

  // A string sequence without its last zero byte, next to a sound one.
  Bytes strings = DataFileBuilder().entry().sub(0, {'o', 'k', 0}).sub(0, {'a', 'b'}).build();
  EXPECT_EQ(checkMessages(strings),
            std::vector<std::string>{
                "entry 1:2 at offset 32: the string sequence does not end in a zero byte"});
}

TEST(DamagedFileTest, ImpossibleUncompressedLengthAllocatesNothing) {
  // 4 GB claimed by a payload whose stream has 3 bytes: refused before any engine runs.
  Bytes b = DataFileBuilder().entry().compressed(9, 0xFFFFFFFF, {1, 2, 3}).build();
  DataFile file;
  std::string error;
  ASSERT_TRUE(DataFile::open(b, &file, &error)) << error;
  Bytes out;
  EXPECT_FALSE(file.decodedPayload(*file.findSubentry(1, 1), &out, &error));
  EXPECT_EQ(error,
            "entry 1:1 at offset 22: uncompressed length 4294967295 cannot come from 3 stream "
            "bytes (at most 16)");
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(out.capacity(), 0u);

  Bytes lzw = DataFileBuilder().entry().compressed(5, 100, {0xFF, 0xFF}).build();
  ASSERT_TRUE(DataFile::open(lzw, &file, &error)) << error;
  EXPECT_FALSE(file.decodedPayload(*file.findSubentry(1, 1), &out, &error));
  EXPECT_EQ(error,
            "entry 1:1 at offset 22: uncompressed length 100 cannot come from 2 stream bytes (at "
            "most 3)");
}

TEST(DamagedFileTest, StreamsThatDoNotGiveTheirLength) {
  // "aaaa" as LZSS (C2 02 80 00) and "AB" with its zero byte as LZW mode 3 (81 00 00).
  const Bytes lzss = {0xC2, 0x02, 0x80, 0x00};
  const Bytes lzw = {0x81, 0x00, 0x00};
  struct Case {
    std::uint16_t code;
    std::uint32_t uncompressed;
    Bytes stream;
    bool sound;
  };
  const Case cases[] = {
      {6, 4, lzss, true}, {6, 5, lzss, false}, {6, 3, lzss, false},
      {5, 3, lzw, true},  {5, 2, lzw, false},  {5, 3, {0xFF, 0xFF, 0xFF}, false},
  };
  for (const Case& c : cases) {
    DataFile file;
    std::string error;
    ASSERT_TRUE(DataFile::open(
        DataFileBuilder().entry().compressed(c.code, c.uncompressed, c.stream).build(), &file,
        &error));
    Bytes out;
    bool decoded = file.decodedPayload(*file.findSubentry(1, 1), &out, &error);
    EXPECT_EQ(decoded, c.sound) << c.code << " " << c.uncompressed;
    if (decoded) {
      EXPECT_EQ(out.size(), c.uncompressed);
    } else {
      EXPECT_EQ(error.rfind("entry 1:1 at offset 26: the stream does not decode: ", 0), 0u)
          << error;
      EXPECT_TRUE(out.empty());
    }
  }
}

TEST(DamagedFileTest, DecodedLengthBoundsFollowTheTokenSizes) {
  // LZSS: 17-bit matches of 16 bytes, 9-bit literals for the bits left over.
  EXPECT_EQ(maxDecodedLength(9, 0), 0u);
  EXPECT_EQ(maxDecodedLength(6, 2), 1u);     // 16 bits: one literal
  EXPECT_EQ(maxDecodedLength(6, 4), 17u);    // 32 bits: a match and a literal
  EXPECT_EQ(maxDecodedLength(9, 17), 128u);  // 136 bits: eight matches
  // LZW: code i spells at most i bytes; 6-bit codes in modes 1 and 3, 7 in mode 2, 8 in mode 0.
  EXPECT_EQ(maxDecodedLength(5, 3), 10u);  // four codes: 1+2+3+4
  EXPECT_EQ(maxDecodedLength(4, 7), 36u);  // eight codes: 1+...+8
  EXPECT_EQ(maxDecodedLength(2, 3), 6u);   // three codes
}

}  // namespace
}  // namespace mrnx::reader
