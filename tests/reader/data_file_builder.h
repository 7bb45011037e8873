// DataFileBuilder: assembles data files byte by byte for the reader and tool tests, so that
// each test states the entries it wants and then damages one field of the result.
#ifndef MRNX_TESTS_READER_DATA_FILE_BUILDER_H_
#define MRNX_TESTS_READER_DATA_FILE_BUILDER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mrnx::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

class DataFileBuilder {
 public:
  explicit DataFileBuilder(std::int32_t version = 0) : version_(version) {}

  DataFileBuilder& entry() {
    entries_.emplace_back();
    return *this;
  }
  // Adds a record to the last entry: the code, the length of `payload`, then `payload`.
  DataFileBuilder& sub(std::uint16_t code, const Bytes& payload) {
    entries_.back().push_back({code, payload});
    return *this;
  }
  // A compressed record: U, then the stream.
  DataFileBuilder& compressed(std::uint16_t code, std::uint32_t uncompressed, const Bytes& stream) {
    Bytes payload;
    put32(&payload, uncompressed);
    payload.insert(payload.end(), stream.begin(), stream.end());
    return sub(code, payload);
  }

  Bytes build() const {
    Bytes out;
    put32(&out, static_cast<std::uint32_t>(version_));
    put32(&out, static_cast<std::uint32_t>(entries_.size()));
    std::size_t index = out.size();
    out.resize(out.size() + 4 * entries_.size());
    for (std::size_t n = 0; n < entries_.size(); ++n) {
      Bytes slot;
      put32(&slot, static_cast<std::uint32_t>(out.size()));
      std::copy(slot.begin(), slot.end(), out.begin() + static_cast<std::ptrdiff_t>(index + 4 * n));
      put32(&out, static_cast<std::uint32_t>(entries_[n].size()));
      for (const Record& r : entries_[n]) {
        out.push_back(static_cast<std::uint8_t>(r.code));
        out.push_back(static_cast<std::uint8_t>(r.code >> 8));
        put32(&out, static_cast<std::uint32_t>(r.payload.size()));
        out.insert(out.end(), r.payload.begin(), r.payload.end());
      }
    }
    return out;
  }

  static void put32(Bytes* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  static void set32(Bytes* out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      (*out)[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  static void set16(Bytes* out, std::size_t at, std::uint16_t v) {
    (*out)[at] = static_cast<std::uint8_t>(v);
    (*out)[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }

 private:
  struct Record {
    std::uint16_t code;
    Bytes payload;
  };
  std::int32_t version_;
  std::vector<std::vector<Record>> entries_;
};

// The two-entry file of the format description: version 3; entry 1 a STRING subentry with
// "ab" and the empty string; entry 2 a RAWDATA subentry of 01 41 34 12 FE FF FF FF.
inline Bytes workedExample() {
  return DataFileBuilder(3)
      .entry()
      .sub(0, Bytes{'a', 'b', 0, 0})
      .entry()
      .sub(1, Bytes{0x01, 0x41, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF})
      .build();
}

}  // namespace mrnx::testing

#endif  // MRNX_TESTS_READER_DATA_FILE_BUILDER_H_
