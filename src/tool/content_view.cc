// Rendering of decoded payloads for show. A string sequence whose last string lacks its zero
// byte is still shown, with that string marked, so a damaged file can be looked at.
#include "tool/content_view.h"

#include <algorithm>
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

// What show needs of a payload: its first `keep` bytes (all of them when `keep` is SIZE_MAX),
// its length, how many zero bytes it holds and its last byte. A bounded view decodes piece by
// piece, so memory stays bounded by `keep` however long the payload is.
struct PayloadGlance {
  std::vector<std::uint8_t> head;
  std::size_t length = 0;
  std::size_t zeros = 0;
  std::uint8_t last = 0;
};

bool glanceAt(const reader::DataFile& file, const reader::Subentry& sub, std::size_t keep,
              PayloadGlance* glance, std::string* error) {
  if (keep == SIZE_MAX) {
    if (!file.decodedPayload(sub, &glance->head, error)) return false;
    const std::vector<std::uint8_t>& head = glance->head;
    glance->length = head.size();
    glance->zeros = static_cast<std::size_t>(std::count(head.begin(), head.end(), 0));
    glance->last = head.empty() ? 0 : head.back();
    return true;
  }
  return file.streamPayload(
      sub,
      [glance, keep](std::span<const std::uint8_t> piece) {
        if (glance->head.size() < keep) {
          const std::size_t take = std::min(keep - glance->head.size(), piece.size());
          const std::span<const std::uint8_t> kept = piece.first(take);
          glance->head.insert(glance->head.end(), kept.begin(), kept.end());
        }
        glance->length += piece.size();
        glance->zeros += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), 0));
        if (!piece.empty()) glance->last = piece.back();
      },
      error);
}

}  // namespace

bool writeSubentry(const reader::DataFile& file, const reader::Subentry& sub, std::ostream& out,
                   std::string* error, std::size_t limit) {
  // Strings the compiler writes hold at most 255 bytes, so keeping this much past the limit
  // shows every string that begins before it whole.
  constexpr std::size_t kPastLimit = 256;
  const std::size_t keep = limit >= SIZE_MAX - kPastLimit ? SIZE_MAX : limit + kPastLimit;
  PayloadGlance glance;
  if (!glanceAt(file, sub, keep, &glance, error)) return false;
  const std::vector<std::uint8_t>& content = glance.head;
  const std::size_t length = glance.length;
  out << sub.entry << ":" << sub.index << " " << reader::kindName(sub.typeCode);
  if (!reader::holdsStrings(sub.typeCode)) {
    out << ", " << length << " bytes\n";
    if (length <= limit) {
      writeHexDump(content, out);
      return true;
    }
    const std::size_t shown = (limit + 15) / 16 * 16;
    writeHexDump(std::span<const std::uint8_t>(content).first(shown), out);
    writeOmitted(out, (length - shown + 15) / 16, "rows", length - shown);
    return true;
  }
  const bool unterminated = length > 0 && glance.last != 0;
  const std::size_t count = glance.zeros + (unterminated ? 1 : 0);
  out << ", " << count << (count == 1 ? " string, " : " strings, ") << length << " bytes\n";
  const std::string_view kept(reinterpret_cast<const char*>(content.data()), content.size());
  std::size_t at = 0;  // where string i begins in the content
  for (std::size_t i = 0; i < count; ++i) {
    if (at >= limit) {
      writeOmitted(out, count - i, "strings", length - at);
      break;
    }
    const std::size_t zero = kept.find('\0', at);
    if (zero == std::string_view::npos && content.size() < length) {
      // A string longer than any the compiler writes runs past the kept bytes.
      out << "  " << quoteShown(kept.substr(at)) << "  (cut)\n";
      writeOmitted(out, count - i - 1, "strings", length - content.size());
      break;
    }
    const std::string_view text =
        kept.substr(at, zero == std::string_view::npos ? kept.npos : zero - at);
    at += text.size() + 1;
    out << "  " << quoteShown(text);
    if (unterminated && i + 1 == count) out << "  (no zero byte at the end)";
    out << "\n";
  }
  return true;
}

}  // namespace mrnx::tool
