// How `mrnxtool show` renders decoded payloads: a string sequence one quoted string per line
// with every control and non-ASCII byte escaped, a byte block as a hex dump with offsets.
// Used by the show command, its tests and the fuzz target.
#ifndef MRNX_TOOL_CONTENT_VIEW_H_
#define MRNX_TOOL_CONTENT_VIEW_H_

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "reader/data_file.h"

namespace mrnx::tool {

// The string in double quotes; printable ASCII stays, `"` and `\` get a backslash, tab, line
// feed and carriage return are \t \n \r, every other byte is \xHH.
std::string quoteShown(std::string_view text);

// Rows of 16 bytes: an 8-digit hex offset, the bytes in hex, the printable ASCII bytes.
void writeHexDump(std::span<const std::uint8_t> bytes, std::ostream& out);

// How many content bytes show prints of one subentry unless asked for all of them.
inline constexpr std::size_t kShownBytes = std::size_t{64} * 1024;

// A header line "N:K KIND, ..." and the decoded content, the strings or rows that begin in
// its first `limit` bytes and then a note of what is left out. False with the reader's
// message when the payload does not decode.
[[nodiscard]] bool writeSubentry(const reader::DataFile& file, const reader::Subentry& sub,
                                 std::ostream& out, std::string* error,
                                 std::size_t limit = kShownBytes);

}  // namespace mrnx::tool

#endif  // MRNX_TOOL_CONTENT_VIEW_H_
