// What each written type code means to a reader. FORMATTED subentries read back as RAWDATA
// and FORMATTEDCOMPX as RAWDATACOMPX: the file does not tell them apart.
#include "reader/type_codes.h"

namespace mrnx::reader {

using datafile::WrittenType;

std::string_view kindName(std::uint16_t code) {
  if (!datafile::isWrittenType(code)) return "?";
  switch (static_cast<WrittenType>(code)) {
    case WrittenType::kStrings: return "STRING";
    case WrittenType::kBytes: return "RAWDATA";
    case WrittenType::kLzwStrings: return "STRCMP";
    case WrittenType::kLzwStringsUpper: return "STRCMPK";
    case WrittenType::kLzwStringsText: return "STRCMPT";
    case WrittenType::kLzwStringsLetters: return "STRCMPA";
    case WrittenType::kLzssStrings: return "STRCMPX";
    case WrittenType::kLzssBytes: return "RAWDATACOMPX";
  }
  return "?";
}

}  // namespace mrnx::reader
