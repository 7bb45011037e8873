// The writes of pass two into the data file: bytes and little-endian integers at the end of
// what is written, the current position, and the back-patch of a 32-bit field written
// earlier (an index slot, a subentry length). Used by pass two's framing and its body handlers.
#ifndef MRNX_DRIVER_DATA_FILE_WRITES_H_
#define MRNX_DRIVER_DATA_FILE_WRITES_H_

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "datafile/byte_order.h"

namespace mrnx::driver {

// The driver writes the data file through its buffer directly: the data file lives in memory,
// where a failure can only be an exhausted heap, which surfaces as std::bad_alloc.
inline void writeBytes(std::ostream& data, const char* bytes, std::size_t n) {
  data.rdbuf()->sputn(bytes, static_cast<std::streamsize>(n));
}

inline void writeLe16(std::ostream& data, std::uint16_t v) {
  char bytes[2];
  datafile::encodeLe16(bytes, v);
  writeBytes(data, bytes, 2);
}

inline void writeLe32(std::ostream& data, std::uint32_t v) {
  char bytes[4];
  datafile::encodeLe32(bytes, v);
  writeBytes(data, bytes, 4);
}

// The current write position in the data file.
inline std::streamoff writePosition(std::ostream& data) {
  return data.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::out);
}

// Writes `v` at `pos` and returns to the end of what is written.
inline void patchLe32(std::ostream& data, std::streamoff pos, std::uint32_t v) {
  std::streambuf* buffer = data.rdbuf();
  const std::streamoff end = writePosition(data);
  buffer->pubseekpos(pos, std::ios::out);
  writeLe32(data, v);
  buffer->pubseekpos(end, std::ios::out);
}

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_DATA_FILE_WRITES_H_
