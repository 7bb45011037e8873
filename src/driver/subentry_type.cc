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
  // By length first, so that each keyword is compared with the few of its length only.
  int kind = -1;
  const auto is = [keyword](std::string_view name) {
    return deffile::spellsKeyword(keyword, name);
  };
  switch (keyword.size()) {
    case 6: kind = is("STRING") ? 0 : is("STRCMP") ? 2 : -1; break;
    case 7:
      kind = is("RAWDATA")   ? 1
             : is("STRCMPK") ? 3
             : is("STRCMPT") ? 4
             : is("STRCMPA") ? 5
             : is("STRCMPX") ? 6
                             : -1;
      break;
    case 9: kind = is("FORMATTED") ? 7 : -1; break;
    case 12: kind = is("RAWDATACOMPX") ? 9 : -1; break;
    case 14: kind = is("FORMATTEDCOMPX") ? 8 : -1; break;
  }
  if (kind < 0) return SubentryType::kInvalid;
  const KindName& name = kKinds[kind];
  return compression ? name.type : name.plain;
}

}  // namespace mrnx::driver
