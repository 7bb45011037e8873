// The kinds of subentry as the compiler keeps them in memory between its two passes, the
// keyword of each, its plain counterpart under -n, and the code it is written with.
#ifndef MRNX_DRIVER_SUBENTRY_TYPE_H_
#define MRNX_DRIVER_SUBENTRY_TYPE_H_

#include <cstdint>
#include <string_view>

namespace mrnx::driver {

enum class SubentryType : std::uint16_t {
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

// The type code stored in the data file: formatted kinds share the codes of the raw kinds.
constexpr std::uint16_t writtenCode(SubentryType type) {
  switch (type) {
    case SubentryType::kFormatted: return 1;
    case SubentryType::kFormattedCompX: return 9;
    default: return static_cast<std::uint16_t>(type);
  }
}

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
