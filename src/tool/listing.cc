// Listing rows. The ratio is stored bytes over uncompressed bytes (plain kinds: 1); it has no
// value when nothing was stored uncompressed, shown as "-" and as JSON null. JSON rows, one per
// subentry of files that may hold millions, are built in a local buffer and written in large
// pieces.
#include "tool/listing.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "reader/type_codes.h"

namespace mrnx::tool {
namespace {

// The ratio of the text table, as a percentage with one decimal.
std::string ratioText(std::uint64_t stored, std::uint64_t uncompressed) {
  if (uncompressed == 0) return "-";
  char buffer[32];
  double ratio = static_cast<double>(stored) / static_cast<double>(uncompressed);
  std::snprintf(buffer, sizeof buffer, "%.1f%%", ratio * 100.0);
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

// JSON Lines built in a local buffer, field by field with fixed-size copies, and handed to the
// stream a large piece at a time.
class JsonRows {
 public:
  explicit JsonRows(std::ostream& out) : out_(out) {}
  ~JsonRows() { flush(); }
  JsonRows(const JsonRows&) = delete;
  JsonRows& operator=(const JsonRows&) = delete;

  template <std::size_t N>
  JsonRows& operator<<(const char (&literal)[N]) {
    std::memcpy(end_, literal, N - 1);
    end_ += N - 1;
    return *this;
  }
  JsonRows& operator<<(std::string_view s) {
    std::memcpy(end_, s.data(), s.size());  // names of kinds: a few bytes
    end_ += s.size();
    return *this;
  }
  template <typename Integer>
  JsonRows& number(Integer v) {
    end_ = std::to_chars(end_, end_ + kFieldRoom, v).ptr;
    return *this;
  }
  // The ratio with four decimals, rounded as printf's "%.4f" rounds; null without a value.
  JsonRows& ratio(std::uint64_t stored, std::uint64_t uncompressed) {
    if (uncompressed == 0) return *this << "null";
    if (stored == uncompressed) return *this << "1.0000";  // every plain row
    const double value = static_cast<double>(stored) / static_cast<double>(uncompressed);
    end_ = std::to_chars(end_, end_ + kFieldRoom, value, std::chars_format::fixed, 4).ptr;
    return *this;
  }
  // Ends a row; writes the buffer out once it is nearly full.
  void endRow() {
    *end_++ = '\n';
    if (end_ > buffer_ + kFlushAt) flush();
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 16;
  static constexpr std::size_t kFieldRoom = 32;  // the longest number or ratio fits
  static constexpr std::size_t kRowRoom = 512;   // a row is far shorter
  void flush() {
    out_.write(buffer_, end_ - buffer_);
    end_ = buffer_;
  }

  std::ostream& out_;
  char buffer_[kFlushAt + kRowRoom];
  char* end_ = buffer_;
};

void writeJsonListing(const reader::DataFile& file, std::ostream& out) {
  std::uint64_t stored = 0;
  std::uint64_t plain = 0;
  std::uint64_t rows = 0;
  JsonRows json(out);
  for (const reader::Entry& entry : file.entries()) {
    for (const reader::Subentry& sub : entry.subentries) {
      ++rows;
      stored += sub.storedLength;
      plain += sub.uncompressedLength;
      (json << "{\"entry\":").number(sub.entry);
      (json << ",\"subentry\":").number(sub.index);
      json << ",\"kind\":\"" << reader::kindName(sub.typeCode);
      (json << "\",\"code\":").number(sub.typeCode);
      (json << ",\"stored\":").number(sub.storedLength);
      (json << ",\"uncompressed\":").number(sub.uncompressedLength);
      (json << ",\"ratio\":").ratio(sub.storedLength, sub.uncompressedLength) << "}";
      json.endRow();
    }
  }
  (json << "{\"total\":true,\"version\":").number(file.version());
  (json << ",\"entries\":").number(file.entries().size());
  (json << ",\"subentries\":").number(rows);
  (json << ",\"stored\":").number(stored);
  (json << ",\"uncompressed\":").number(plain);
  (json << ",\"ratio\":").ratio(stored, plain) << "}";
  json.endRow();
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
  if (json) {
    writeJsonListing(file, out);
    return;
  }
  std::uint64_t stored = 0;
  std::uint64_t plain = 0;
  std::uint64_t rows = 0;
  textRow(out, "entry", "sub", "kind", "stored", "uncompressed", "ratio");
  for (const reader::Entry& entry : file.entries()) {
    for (const reader::Subentry& sub : entry.subentries) {
      ++rows;
      stored += sub.storedLength;
      plain += sub.uncompressedLength;
      textRow(out, std::to_string(sub.entry), std::to_string(sub.index),
              std::string(reader::kindName(sub.typeCode)), std::to_string(sub.storedLength),
              std::to_string(sub.uncompressedLength),
              ratioText(sub.storedLength, sub.uncompressedLength));
    }
  }
  out << "total: version " << file.version() << ", " << file.entries().size() << " entries, "
      << rows << " subentries, " << stored << " bytes stored, " << plain << " uncompressed, ratio "
      << ratioText(stored, plain) << "\n";
}

}  // namespace mrnx::tool
