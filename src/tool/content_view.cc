// Rendering of decoded payloads for show. A string sequence whose last string lacks its zero
// byte is still shown, with that string marked, so a damaged file can be looked at.
#include "tool/content_view.h"

#include <cstdio>
#include <vector>

#include "reader/type_codes.h"

namespace mrnx::tool {

std::string quoteShown(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          out += static_cast<char>(c);
        } else {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
          out += buffer;
        }
    }
  }
  out += '"';
  return out;
}

void writeHexDump(std::span<const std::uint8_t> bytes, std::ostream& out) {
  for (std::size_t row = 0; row < bytes.size(); row += 16) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "  %08zx ", row);
    std::string line = buffer;
    std::string ascii;
    for (std::size_t i = row; i < row + 16; ++i) {
      if (i < bytes.size()) {
        std::snprintf(buffer, sizeof buffer, " %02x", bytes[i]);
        line += buffer;
        ascii += (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? static_cast<char>(bytes[i]) : '.';
      } else {
        line += "   ";
      }
    }
    out << line << "  |" << ascii << "|\n";
  }
}

namespace {

// The line after a shortened view.
void writeOmitted(std::ostream& out, std::size_t items, const char* what, std::size_t bytes) {
  out << "  ... " << items << " more " << what << ", " << bytes
      << " more bytes (show --all prints everything)\n";
}

}  // namespace

bool writeSubentry(const reader::DataFile& file, const reader::Subentry& sub, std::ostream& out,
                   std::string* error, std::size_t limit) {
  std::vector<std::uint8_t> content;
  if (!file.decodedPayload(sub, &content, error)) return false;
  out << sub.entry << ":" << sub.index << " " << reader::kindName(sub.typeCode);
  if (!reader::holdsStrings(sub.typeCode)) {
    out << ", " << content.size() << " bytes\n";
    if (content.size() <= limit) {
      writeHexDump(content, out);
      return true;
    }
    const std::size_t shown = (limit + 15) / 16 * 16;
    writeHexDump(std::span<const std::uint8_t>(content).first(shown), out);
    writeOmitted(out, (content.size() - shown + 15) / 16, "rows", content.size() - shown);
    return true;
  }
  std::vector<std::string_view> strings;
  std::string_view rest(reinterpret_cast<const char*>(content.data()), content.size());
  while (!rest.empty()) {
    std::size_t zero = rest.find('\0');
    strings.push_back(rest.substr(0, zero));
    rest = zero == std::string_view::npos ? std::string_view() : rest.substr(zero + 1);
  }
  bool unterminated = !content.empty() && content.back() != 0;
  out << ", " << strings.size() << (strings.size() == 1 ? " string, " : " strings, ")
      << content.size() << " bytes\n";
  std::size_t at = 0;  // where string i begins in the content
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (at >= limit) {
      writeOmitted(out, strings.size() - i, "strings", content.size() - at);
      break;
    }
    at += strings[i].size() + 1;
    out << "  " << quoteShown(strings[i]);
    if (unterminated && i + 1 == strings.size()) out << "  (no zero byte at the end)";
    out << "\n";
  }
  return true;
}

}  // namespace mrnx::tool
