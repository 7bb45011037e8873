// What each written type code means to a reader beyond the format header: its engine, its
// LZW seeding mode and the SUBENTRY keyword that writes it. The codes themselves and their
// payload forms are datafile::WrittenType and its helpers. Used by the reader, by the checks
// and by every mrnxtool subcommand that names a kind.
#ifndef MRNX_READER_TYPE_CODES_H_
#define MRNX_READER_TYPE_CODES_H_

#include <cstdint>
#include <string_view>

#include "datafile/format.h"

namespace mrnx::reader {

enum class Engine { kNone, kLzw, kLzss };

// True when the decoded payload is a string sequence (0, 2 to 6), false for byte blocks.
constexpr bool holdsStrings(std::uint16_t code) { return datafile::holdsStrings(code); }
constexpr Engine engineFor(std::uint16_t code) {
  if (datafile::isLzw(code)) return Engine::kLzw;
  if (datafile::isLzss(code)) return Engine::kLzss;
  return Engine::kNone;
}
// The LZW seeding mode of codes 2 to 5 (2->0, 3->1, 4->2, 5->3); 0 for every other code.
constexpr std::uint16_t lzwSeedingMode(std::uint16_t code) {
  return datafile::isLzw(code) ? datafile::lzwMode(code) : 0;
}
// The SUBENTRY keyword that writes the code ("STRING", "RAWDATACOMPX", ...); "?" if unknown.
std::string_view kindName(std::uint16_t code);

}  // namespace mrnx::reader

#endif  // MRNX_READER_TYPE_CODES_H_
