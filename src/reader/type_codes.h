// The subentry type codes as a data file carries them, and what each one means to a reader:
// its kind name, its payload form and, for compressed codes, its engine. Used by the reader,
// by the checks and by every mrnxtool subcommand that names a kind.
#ifndef MRNX_READER_TYPE_CODES_H_
#define MRNX_READER_TYPE_CODES_H_

#include <cstdint>
#include <string_view>

namespace mrnx::reader {

// Written type codes. Stored in files: never renumber. FORMATTED and FORMATTEDCOMPX have no
// codes of their own: they are written as kCodeRawData and kCodeRawDataCompX.
inline constexpr std::uint16_t kCodeString = 0;
inline constexpr std::uint16_t kCodeRawData = 1;
inline constexpr std::uint16_t kCodeStrCmp = 2;
inline constexpr std::uint16_t kCodeStrCmpK = 3;
inline constexpr std::uint16_t kCodeStrCmpT = 4;
inline constexpr std::uint16_t kCodeStrCmpA = 5;
inline constexpr std::uint16_t kCodeStrCmpX = 6;
inline constexpr std::uint16_t kCodeRawDataCompX = 9;

// Field widths of the layout.
inline constexpr std::uint32_t kHeaderSize = 8;        // version, entry count
inline constexpr std::uint32_t kSlotSize = 4;          // one index slot
inline constexpr std::uint32_t kCountSize = 4;         // an entry's subentry count
inline constexpr std::uint32_t kRecordHeaderSize = 6;  // type code, payload length
inline constexpr std::uint32_t kUncompressedSize = 4;  // front of a compressed payload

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
