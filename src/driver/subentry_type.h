// The kinds of subentry as the compiler keeps them in memory between its two passes, the
// keyword of each, its plain counterpart under -n, and the type it is written with. The
// in-memory codes are their own numbering, not the written one.
#ifndef MRNX_DRIVER_SUBENTRY_TYPE_H_
#define MRNX_DRIVER_SUBENTRY_TYPE_H_

#include <cstdint>
#include <string_view>

#include "datafile/format.h"

namespace mrnx::driver {

enum class SubentryType : std::uint8_t {
  kString = 0,
  kRawData = 1,
  kStrCmp = 2,
  kStrCmpK = 3,
  kStrCmpT = 4,
  kStrCmpA = 5,
  kStrCmpX = 6,
  kFormatted = 7,
  kFormattedCompX = 8,
  kRawDataCompX = 9,
  kInvalid = 10,
};

// The type named by a SUBENTRY keyword (any case); with compression off, every compressed
// kind becomes its plain counterpart. An unknown keyword gives kInvalid.
SubentryType subentryTypeFromKeyword(std::string_view keyword, bool compression);

// The type a kind is written with: formatted kinds share the codes of the raw kinds.
constexpr datafile::WrittenType writtenType(SubentryType type) {
  using datafile::WrittenType;
  switch (type) {
    case SubentryType::kString: return WrittenType::kStrings;
    case SubentryType::kRawData: return WrittenType::kBytes;
    case SubentryType::kStrCmp: return WrittenType::kLzwStrings;
    case SubentryType::kStrCmpK: return WrittenType::kLzwStringsUpper;
    case SubentryType::kStrCmpT: return WrittenType::kLzwStringsText;
    case SubentryType::kStrCmpA: return WrittenType::kLzwStringsLetters;
    case SubentryType::kStrCmpX: return WrittenType::kLzssStrings;
    case SubentryType::kFormatted: return WrittenType::kBytes;
    case SubentryType::kFormattedCompX: return WrittenType::kLzssBytes;
    case SubentryType::kRawDataCompX: return WrittenType::kLzssBytes;
    case SubentryType::kInvalid: break;  // never written: pass one refuses the file
  }
  return WrittenType::kStrings;
}

// Each in-memory code and the code it is written as.
static_assert(writtenType(SubentryType{0}) == datafile::WrittenType{0});  // STRING
static_assert(writtenType(SubentryType{1}) == datafile::WrittenType{1});  // RAWDATA
static_assert(writtenType(SubentryType{2}) == datafile::WrittenType{2});  // STRCMP
static_assert(writtenType(SubentryType{3}) == datafile::WrittenType{3});  // STRCMPK
static_assert(writtenType(SubentryType{4}) == datafile::WrittenType{4});  // STRCMPT
static_assert(writtenType(SubentryType{5}) == datafile::WrittenType{5});  // STRCMPA
static_assert(writtenType(SubentryType{6}) == datafile::WrittenType{6});  // STRCMPX
static_assert(writtenType(SubentryType{7}) == datafile::WrittenType{1});  // FORMATTED
static_assert(writtenType(SubentryType{8}) == datafile::WrittenType{9});  // FORMATTEDCOMPX
static_assert(writtenType(SubentryType{9}) == datafile::WrittenType{9});  // RAWDATACOMPX

constexpr bool holdsStrings(SubentryType t) {
  return t == SubentryType::kString || (t >= SubentryType::kStrCmp && t <= SubentryType::kStrCmpX);
}
constexpr bool holdsRawData(SubentryType t) {
  return t == SubentryType::kRawData || t == SubentryType::kRawDataCompX;
}
constexpr bool holdsRecords(SubentryType t) {
  return t == SubentryType::kFormatted || t == SubentryType::kFormattedCompX;
}

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_SUBENTRY_TYPE_H_
