// SUBENTRY keywords and their types.
#include "driver/subentry_type.h"

#include "deffile/folded_word.h"

namespace mrnx::driver {
namespace {

// Turns a keyword into a SubentryType in two steps. A switch on the keyword's length compares it
// with the few candidates of that length and picks a row number; that row of a constant table then
// gives the type itself, or its plain counterpart when compression is off. No state is kept
// between calls.
struct KindName {
  std::string_view keyword;
  SubentryType type;
  SubentryType plain;  // the type under -n
};

// The row order matters: the numbers assigned to `kind` below index this table, so a row moved or
// inserted here must be matched there. RAWDATACOMPX, for example, is row 9.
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
  using deffile::capitalsWord;
  using deffile::foldedWord;
  // By length first, then a word or two of the keyword against those of that length.
  const char* const text = keyword.data();
  // Stays -1 when nothing matches, also for a length without a case, such as 8.
  int kind = -1;
  switch (keyword.size()) {
    case 6: {
      const std::uint64_t w = foldedWord<6>(text);
      kind = w == capitalsWord("STRING") ? 0 : w == capitalsWord("STRCMP") ? 2 : -1;
      break;
    }
    case 7: {
      const std::uint64_t w = foldedWord<7>(text);
      kind = w == capitalsWord("RAWDATA")   ? 1
             : w == capitalsWord("STRCMPK") ? 3
             : w == capitalsWord("STRCMPT") ? 4
             : w == capitalsWord("STRCMPA") ? 5
             : w == capitalsWord("STRCMPX") ? 6
                                            : -1;
      break;
    }
    case 9:
      // Nine characters do not fit one 64-bit word, so the last is compared apart; the length case
      // guarantees that text + 8 can be read.
      if (foldedWord<8>(text) == capitalsWord("FORMATTE") &&
          foldedWord<1>(text + 8) == capitalsWord("D")) {
        kind = 7;
      }
      break;
    case 12:
      if (foldedWord<8>(text) == capitalsWord("RAWDATAC") &&
          foldedWord<4>(text + 8) == capitalsWord("OMPX")) {
        kind = 9;
      }
      break;
    case 14:
      if (foldedWord<8>(text) == capitalsWord("FORMATTE") &&
          foldedWord<6>(text + 8) == capitalsWord("DCOMPX")) {
        kind = 8;
      }
      break;
  }
  if (kind < 0) return SubentryType::kInvalid;
  const KindName& name = kKinds[kind];
  // STRCMPK is row 3: kStrCmpK with compression, kString without.
  return compression ? name.type : name.plain;
}

}  // namespace mrnx::driver
