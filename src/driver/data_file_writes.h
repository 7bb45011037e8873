// The writes of pass two into the data file held in memory: bytes and little-endian integers
// at the write position, that position, and the back-patch of a 32-bit field written earlier
// (an index slot, a subentry length) in place. Used by pass two's framing and its body
// handlers; the compression engines write through the stream over the same buffer.
#ifndef MRNX_DRIVER_DATA_FILE_WRITES_H_
#define MRNX_DRIVER_DATA_FILE_WRITES_H_

#include <cstddef>
#include <cstdint>

#include "datafile/byte_order.h"
#include "driver/memory_buffer.h"

namespace mrnx::driver {

// The data file lives in memory, where a failure can only be an exhausted heap, which
// surfaces as std::bad_alloc.
inline void writeBytes(MemoryBuffer& data, const char* bytes, std::size_t n) {
  data.append(bytes, n);
}

inline void writeByte(MemoryBuffer& data, std::uint8_t v) {
  const char byte = static_cast<char>(v);
  data.append(&byte, 1);
}

inline void writeLe16(MemoryBuffer& data, std::uint16_t v) {
  char bytes[2];
  datafile::encodeLe16(bytes, v);
  data.append(bytes, 2);
}

inline void writeLe32(MemoryBuffer& data, std::uint32_t v) {
  char bytes[4];
  datafile::encodeLe32(bytes, v);
  data.append(bytes, 4);
}

// The current write position in the data file.
inline std::size_t writePosition(const MemoryBuffer& data) { return data.tell(); }

// Writes `v` at `pos`, inside what is written, and stays at the end of what is written.
inline void patchLe32(MemoryBuffer& data, std::size_t pos, std::uint32_t v) {
  char bytes[4];
  datafile::encodeLe32(bytes, v);
  data.overwrite(pos, bytes, 4);
}

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_DATA_FILE_WRITES_H_
