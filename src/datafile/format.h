// Layout constants of the data file, shared by the compiler that writes it and the tools that
// read it. See docs/format.md for the map of the file.
//
// File: version (int32) | entry count K (uint32) | K index slots (uint32 offsets) | entries.
// Entry: subentry count S (uint32) | S subentry records.
// Subentry record: type code (uint16) | payload length L (uint32) | L payload bytes.
// Compressed payloads begin with the uncompressed length (uint32) before the code stream.
// Every integer is little-endian.
#ifndef MRNX_DATAFILE_FORMAT_H_
#define MRNX_DATAFILE_FORMAT_H_

#include <cstdint>

namespace mrnx::datafile {

// Type codes as stored in files: never renumber.
enum class WrittenType : std::uint16_t {
  kStrings = 0,            // string sequence, each string followed by a zero byte
  kBytes = 1,              // byte block (RAWDATA and FORMATTED alike)
  kLzwStrings = 2,         // string sequence, LZW seeding mode 0 (every byte)
  kLzwStringsUpper = 3,    // LZW seeding mode 1 (capitals, digits, ! # _)
  kLzwStringsText = 4,     // LZW seeding mode 2 (printable ASCII and 0x01)
  kLzwStringsLetters = 5,  // LZW seeding mode 3 (capital and small letters)
  kLzssStrings = 6,        // string sequence, LZSS
  kLzssBytes = 9,          // byte block, LZSS
};

inline constexpr std::uint32_t kVersionOffset = 0;
inline constexpr std::uint32_t kEntryCountOffset = 4;
inline constexpr std::uint32_t kIndexOffset = 8;
inline constexpr std::uint32_t kHeaderSize = 8;
inline constexpr std::uint32_t kSlotSize = 4;
inline constexpr std::uint32_t kSubentryCountSize = 4;
inline constexpr std::uint32_t kTypeCodeSize = 2;
inline constexpr std::uint32_t kLengthSize = 4;
inline constexpr std::uint32_t kRecordHeaderSize = kTypeCodeSize + kLengthSize;
inline constexpr std::uint32_t kUncompressedLengthSize = 4;

static_assert(kIndexOffset == kHeaderSize);
static_assert(kRecordHeaderSize == 6);

// Offset of entry n's index slot, n counted from 1.
constexpr std::uint32_t slotOffset(std::uint32_t n) { return kIndexOffset + kSlotSize * (n - 1); }
static_assert(slotOffset(1) == 8 && slotOffset(2) == 12);

// Whether `code` is a type code that a data file may hold.
constexpr bool isWrittenType(std::uint16_t code) { return code <= 6 || code == 9; }

// Whether payloads of `code` begin with an uncompressed length.
constexpr bool isCompressed(std::uint16_t code) { return (code >= 2 && code <= 6) || code == 9; }

// The LZW seeding mode of an LZW string code (2..5).
constexpr std::uint16_t lzwMode(std::uint16_t code) { return std::uint16_t(code - 2); }

}  // namespace mrnx::datafile

#endif  // MRNX_DATAFILE_FORMAT_H_
