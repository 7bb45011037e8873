// Little-endian reads of the data file's fixed-width fields. The caller has checked that the
// field lies inside the bytes; these helpers only assemble the value.
#ifndef MRNX_READER_BYTE_ORDER_H_
#define MRNX_READER_BYTE_ORDER_H_

#include <cstddef>
#include <cstdint>
#include <span>

namespace mrnx::reader {

inline std::uint16_t getU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t getU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
         (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

}  // namespace mrnx::reader

#endif  // MRNX_READER_BYTE_ORDER_H_
