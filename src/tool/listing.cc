// Listing rows. The ratio is stored bytes over uncompressed bytes (plain kinds: 1); it has no
// value when nothing was stored uncompressed, shown as "-" and as JSON null.
#include "tool/listing.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "reader/type_codes.h"

namespace mrnx::tool {
namespace {

std::string ratioText(std::uint64_t stored, std::uint64_t uncompressed, bool json) {
  if (uncompressed == 0) return json ? "null" : "-";
  char buffer[32];
  double ratio = static_cast<double>(stored) / static_cast<double>(uncompressed);
  if (json) {
    std::snprintf(buffer, sizeof buffer, "%.4f", ratio);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.1f%%", ratio * 100.0);
  }
  return buffer;
}

void textRow(std::ostream& out, const std::string& entry, const std::string& sub,
             const std::string& kind, const std::string& stored, const std::string& plain,
             const std::string& ratio) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%6s %4s  %-13s %10s %12s %8s\n", entry.c_str(), sub.c_str(),
                kind.c_str(), stored.c_str(), plain.c_str(), ratio.c_str());
  out << buffer;
}

}  // namespace

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void writeListing(const reader::DataFile& file, bool json, std::ostream& out) {
  std::uint64_t stored = 0;
  std::uint64_t plain = 0;
  std::uint64_t rows = 0;
  if (!json) textRow(out, "entry", "sub", "kind", "stored", "uncompressed", "ratio");
  for (const reader::Entry& entry : file.entries()) {
    for (const reader::Subentry& sub : entry.subentries) {
      ++rows;
      stored += sub.storedLength;
      plain += sub.uncompressedLength;
      std::string kind(reader::kindName(sub.typeCode));
      if (json) {
        out << "{\"entry\":" << sub.entry << ",\"subentry\":" << sub.index << ",\"kind\":\"" << kind
            << "\",\"code\":" << sub.typeCode << ",\"stored\":" << sub.storedLength
            << ",\"uncompressed\":" << sub.uncompressedLength
            << ",\"ratio\":" << ratioText(sub.storedLength, sub.uncompressedLength, true) << "}\n";
      } else {
        textRow(out, std::to_string(sub.entry), std::to_string(sub.index), kind,
                std::to_string(sub.storedLength), std::to_string(sub.uncompressedLength),
                ratioText(sub.storedLength, sub.uncompressedLength, false));
      }
    }
  }
  if (json) {
    out << "{\"total\":true,\"version\":" << file.version()
        << ",\"entries\":" << file.entries().size() << ",\"subentries\":" << rows
        << ",\"stored\":" << stored << ",\"uncompressed\":" << plain
        << ",\"ratio\":" << ratioText(stored, plain, true) << "}\n";
  } else {
    out << "total: version " << file.version() << ", " << file.entries().size() << " entries, "
        << rows << " subentries, " << stored << " bytes stored, " << plain
        << " uncompressed, ratio " << ratioText(stored, plain, false) << "\n";
  }
}

}  // namespace mrnx::tool
