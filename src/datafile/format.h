// Layout constants and type codes of the data file, shared by the compiler that writes it and
// the reader that walks it: every size and offset of the framing and every written type code
// comes from here. See docs/format.md for the map of the file.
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

// Type codes as stored in files: never renumber. FORMATTED subentries are written as kBytes
// and FORMATTEDCOMPX as kLzssBytes; 7 and 8 never occur in a file.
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

// The 16-bit code a type is stored as.
constexpr std::uint16_t codeOf(WrittenType type) { return static_cast<std::uint16_t>(type); }

// Header and index.
inline constexpr std::uint32_t kVersionOffset = 0;
inline constexpr std::uint32_t kEntryCountOffset = 4;
inline constexpr std::uint32_t kIndexOffset = 8;
inline constexpr std::uint32_t kHeaderSize = 8;
inline constexpr std::uint32_t kSlotSize = 4;
// Entry block.
inline constexpr std::uint32_t kSubentryCountSize = 4;
// Subentry record: the offsets are from the start of the record.
inline constexpr std::uint32_t kTypeCodeSize = 2;
inline constexpr std::uint32_t kLengthSize = 4;
inline constexpr std::uint32_t kLengthOffset = kTypeCodeSize;
inline constexpr std::uint32_t kRecordHeaderSize = kTypeCodeSize + kLengthSize;
inline constexpr std::uint32_t kPayloadOffset = kRecordHeaderSize;
// Compressed payload: the uncompressed length, then the code stream.
inline constexpr std::uint32_t kUncompressedLengthSize = 4;
// Every offset and length is 32 bits, so no data file can hold more bytes than this.
inline constexpr std::uint64_t kMaxFileSize = 0xFFFFFFFFu;

static_assert(kEntryCountOffset == kVersionOffset + 4 && kIndexOffset == kHeaderSize);
static_assert(kLengthOffset == 2 && kRecordHeaderSize == 6);

// Offset of entry n's index slot, n counted from 1.
constexpr std::uint64_t slotOffset(std::uint64_t n) { return kIndexOffset + kSlotSize * (n - 1); }
static_assert(slotOffset(1) == 8 && slotOffset(2) == 12);

// Where the index ends and the first entry block begins, for `count` entries.
constexpr std::uint64_t indexEnd(std::uint64_t count) { return kIndexOffset + kSlotSize * count; }

// Whether `code` is a type code that a data file may hold: 0 to 6 and 9.
constexpr bool isWrittenType(std::uint16_t code) {
  switch (static_cast<WrittenType>(code)) {
    case WrittenType::kStrings:
    case WrittenType::kBytes:
    case WrittenType::kLzwStrings:
    case WrittenType::kLzwStringsUpper:
    case WrittenType::kLzwStringsText:
    case WrittenType::kLzwStringsLetters:
    case WrittenType::kLzssStrings:
    case WrittenType::kLzssBytes: return true;
  }
  return false;
}

// Whether `code` is one of the LZW string codes, 2 to 5.
constexpr bool isLzw(std::uint16_t code) {
  return code >= codeOf(WrittenType::kLzwStrings) &&
         code <= codeOf(WrittenType::kLzwStringsLetters);
}

// Whether `code` is an LZSS code, 6 or 9.
constexpr bool isLzss(std::uint16_t code) {
  return code == codeOf(WrittenType::kLzssStrings) || code == codeOf(WrittenType::kLzssBytes);
}

// Whether payloads of `code` begin with an uncompressed length.
constexpr bool isCompressed(std::uint16_t code) { return isLzw(code) || isLzss(code); }

// Whether the payload of `code`, once decoded, is a string sequence (0 and 2 to 6).
constexpr bool holdsStrings(std::uint16_t code) {
  return code == codeOf(WrittenType::kStrings) ||
         (code >= codeOf(WrittenType::kLzwStrings) && code <= codeOf(WrittenType::kLzssStrings));
}

// The LZW seeding mode of an LZW string code (2..5 give 0..3).
constexpr std::uint16_t lzwMode(std::uint16_t code) {
  return std::uint16_t(code - codeOf(WrittenType::kLzwStrings));
}

}  // namespace mrnx::datafile

#endif  // MRNX_DATAFILE_FORMAT_H_
