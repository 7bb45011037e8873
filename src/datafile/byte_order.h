// Little-endian encoding of the integers of the data file. Every integer the compiler writes
// or a reader reads goes through these helpers, never through the host's byte order.
#ifndef MRNX_DATAFILE_BYTE_ORDER_H_
#define MRNX_DATAFILE_BYTE_ORDER_H_

#include <cstdint>

namespace mrnx::datafile {

inline void encodeLe16(char* out, std::uint16_t v) {
  out[0] = char(v & 0xFF);
  out[1] = char(v >> 8);
}

inline void encodeLe32(char* out, std::uint32_t v) {
  out[0] = char(v & 0xFF);
  out[1] = char((v >> 8) & 0xFF);
  out[2] = char((v >> 16) & 0xFF);
  out[3] = char(v >> 24);
}

inline std::uint16_t decodeLe16(const std::uint8_t* in) {
  return std::uint16_t(in[0] | (in[1] << 8));
}

inline std::uint32_t decodeLe32(const std::uint8_t* in) {
  return std::uint32_t(in[0]) | (std::uint32_t(in[1]) << 8) | (std::uint32_t(in[2]) << 16) |
         (std::uint32_t(in[3]) << 24);
}

}  // namespace mrnx::datafile

#endif  // MRNX_DATAFILE_BYTE_ORDER_H_
