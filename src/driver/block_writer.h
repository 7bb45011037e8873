// BlockWriter: where the values of a byte block go. RAWDATA and FORMATTED bodies write their
// values straight into the data file; RAWDATACOMPX and FORMATTEDCOMPX bodies hand them to a
// block compressor, which compresses the whole block when the body closes it.
#ifndef MRNX_DRIVER_BLOCK_WRITER_H_
#define MRNX_DRIVER_BLOCK_WRITER_H_

#include <cstdint>
#include <memory>
#include <ostream>

#include "driver/subentry_type.h"

namespace mrnx::driver {

class BlockWriter {
 public:
  virtual ~BlockWriter() = default;
  // Each appends its value least significant byte first; false when the block cannot grow.
  [[nodiscard]] virtual bool appendByte(std::uint8_t value) = 0;
  [[nodiscard]] virtual bool appendWord(std::uint16_t value) = 0;
  [[nodiscard]] virtual bool appendLong(std::uint32_t value) = 0;
  // Called at the body's ENDSUB: a compressing writer writes its stream here.
  virtual void close() {}
};

// The writer for a body of `type` (RAWDATA, RAWDATACOMPX, FORMATTED or FORMATTEDCOMPX),
// positioned at the start of the subentry's payload in `data`.
std::unique_ptr<BlockWriter> makeBlockWriter(std::ostream& data, SubentryType type);

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_BLOCK_WRITER_H_
