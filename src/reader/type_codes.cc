// What each written type code means to a reader. FORMATTED subentries read back as RAWDATA
// and FORMATTEDCOMPX as RAWDATACOMPX: the file does not tell them apart.
#include "reader/type_codes.h"

namespace mrnx::reader {

bool isKnownTypeCode(std::uint16_t code) { return datafile::isWrittenType(code); }

bool isCompressedCode(std::uint16_t code) { return datafile::isCompressed(code); }

bool holdsStrings(std::uint16_t code) {
  return code == kCodeString || (code >= kCodeStrCmp && code <= kCodeStrCmpX);
}

Engine engineFor(std::uint16_t code) {
  if (code >= kCodeStrCmp && code <= kCodeStrCmpA) return Engine::kLzw;
  if (code == kCodeStrCmpX || code == kCodeRawDataCompX) return Engine::kLzss;
  return Engine::kNone;
}

std::uint16_t lzwSeedingMode(std::uint16_t code) {
  return engineFor(code) == Engine::kLzw ? datafile::lzwMode(code) : 0;
}

std::string_view kindName(std::uint16_t code) {
  switch (code) {
    case kCodeString: return "STRING";
    case kCodeRawData: return "RAWDATA";
    case kCodeStrCmp: return "STRCMP";
    case kCodeStrCmpK: return "STRCMPK";
    case kCodeStrCmpT: return "STRCMPT";
    case kCodeStrCmpA: return "STRCMPA";
    case kCodeStrCmpX: return "STRCMPX";
    case kCodeRawDataCompX: return "RAWDATACOMPX";
    default: return "?";
  }
}

}  // namespace mrnx::reader
