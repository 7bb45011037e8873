// SUBENTRY keywords and their types.
#include "driver/subentry_type.h"

#include "deffile/ascii.h"

namespace mrnx::driver {
namespace {

struct KindName {
  std::string_view keyword;
  SubentryType type;
  SubentryType plain;  // the type under -n
};

constexpr KindName kKinds[] = {
    {"STRING", SubentryType::kString, SubentryType::kString},
    {"RAWDATA", SubentryType::kRawData, SubentryType::kRawData},
    {"STRCMP", SubentryType::kStrCmp, SubentryType::kString},
    {"STRCMPK", SubentryType::kStrCmpK, SubentryType::kString},
    {"STRCMPT", SubentryType::kStrCmpT, SubentryType::kString},
    {"STRCMPA", SubentryType::kStrCmpA, SubentryType::kString},
    {"STRCMPX", SubentryType::kStrCmpX, SubentryType::kString},
    {"FORMATTED", SubentryType::kFormatted, SubentryType::kFormatted},
    {"FORMATTEDCOMPX", SubentryType::kFormattedCompX, SubentryType::kFormatted},
    {"RAWDATACOMPX", SubentryType::kRawDataCompX, SubentryType::kRawData},
};

}  // namespace

SubentryType subentryTypeFromKeyword(std::string_view keyword, bool compression) {
  for (const KindName& kind : kKinds) {
    if (deffile::equalsIgnoreCase(keyword, kind.keyword)) {
      return compression ? kind.type : kind.plain;
    }
  }
  return SubentryType::kInvalid;
}

}  // namespace mrnx::driver
