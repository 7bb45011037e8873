// The table that `mrnxtool list` prints, as text columns or as JSON Lines: one row per
// subentry and a totals row. Kept apart from the command so tests and the fuzz target can
// render any opened file into a string stream.
#ifndef MRNX_TOOL_LISTING_H_
#define MRNX_TOOL_LISTING_H_

#include <ostream>
#include <string>
#include <string_view>

#include "reader/data_file.h"

namespace mrnx::tool {

// `text` as a JSON string, quotes included: '"', '\\' and control bytes escaped, other bytes
// passed as they are.
std::string jsonString(std::string_view text);

void writeListing(const reader::DataFile& file, bool json, std::ostream& out);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_LISTING_H_
