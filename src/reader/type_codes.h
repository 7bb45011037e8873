// The subentry type codes as a data file carries them, and what each one means to a reader:
// its kind name, its payload form and, for compressed codes, its engine. Used by the reader,
// by the checks and by every mrnxtool subcommand that names a kind.
#ifndef MRNX_READER_TYPE_CODES_H_
#define MRNX_READER_TYPE_CODES_H_

#include <cstdint>
#include <string_view>

#include "datafile/format.h"

namespace mrnx::reader {

// The written type codes by name, and the field widths, from the format header.
inline constexpr std::uint16_t kCodeString = std::uint16_t(datafile::WrittenType::kStrings);
inline constexpr std::uint16_t kCodeRawData = std::uint16_t(datafile::WrittenType::kBytes);
inline constexpr std::uint16_t kCodeStrCmp = std::uint16_t(datafile::WrittenType::kLzwStrings);
inline constexpr std::uint16_t kCodeStrCmpK =
    std::uint16_t(datafile::WrittenType::kLzwStringsUpper);
inline constexpr std::uint16_t kCodeStrCmpT = std::uint16_t(datafile::WrittenType::kLzwStringsText);
inline constexpr std::uint16_t kCodeStrCmpA =
    std::uint16_t(datafile::WrittenType::kLzwStringsLetters);
inline constexpr std::uint16_t kCodeStrCmpX = std::uint16_t(datafile::WrittenType::kLzssStrings);
inline constexpr std::uint16_t kCodeRawDataCompX = std::uint16_t(datafile::WrittenType::kLzssBytes);

inline constexpr std::uint32_t kHeaderSize = datafile::kHeaderSize;
inline constexpr std::uint32_t kSlotSize = datafile::kSlotSize;
inline constexpr std::uint32_t kCountSize = datafile::kSubentryCountSize;
inline constexpr std::uint32_t kRecordHeaderSize = datafile::kRecordHeaderSize;
inline constexpr std::uint32_t kUncompressedSize = datafile::kUncompressedLengthSize;

enum class Engine { kNone, kLzw, kLzss };

// True for the eight codes a data file may hold: 0 to 6 and 9.
bool isKnownTypeCode(std::uint16_t code);
// True for 2 to 6 and 9: the payload starts with its uncompressed length.
bool isCompressedCode(std::uint16_t code);
// True when the decoded payload is a string sequence (0, 2 to 6), false for byte blocks.
bool holdsStrings(std::uint16_t code);
Engine engineFor(std::uint16_t code);
// The LZW seeding mode of codes 2 to 5 (2->0, 3->1, 4->2, 5->3); 0 for every other code.
std::uint16_t lzwSeedingMode(std::uint16_t code);
// The SUBENTRY keyword that writes the code ("STRING", "RAWDATACOMPX", ...); "?" if unknown.
std::string_view kindName(std::uint16_t code);

}  // namespace mrnx::reader

#endif  // MRNX_READER_TYPE_CODES_H_
