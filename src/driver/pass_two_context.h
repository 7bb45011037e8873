// What every body handler of pass two works with: the definition lines, the data file being
// written, the message stream and the numbers of the entry and subentry in progress, with the
// failures every handler can meet.
#ifndef MRNX_DRIVER_PASS_TWO_CONTEXT_H_
#define MRNX_DRIVER_PASS_TWO_CONTEXT_H_

#include <ostream>

#include "driver/body_reader.h"
#include "driver/exit_codes.h"
#include "driver/memory_buffer.h"
#include "driver/messages.h"

namespace mrnx::driver {

class DeferredPayloads;

struct PassTwoContext {
  BodyReader& reader;
  MemoryBuffer& data;      // the data file, held in memory until the run succeeds
  std::ostream& stream;    // the same, for the compression engines, which write through it
  std::ostream& out;       // messages
  long long entry = 0;     // n, counted from 1 over the whole file
  long long subentry = 0;  // m, counted from 1 within its entry
  // Set when compressed payloads are made on worker threads: compressed bodies hand their
  // input there and write nothing of their payload.
  DeferredPayloads* deferred = nullptr;

  // "Internal error N in entry n:m": a body met a line it cannot place.
  [[nodiscard]] int internalError(int which) const {
    say(out, kInternalError, which, entry, subentry);
    return kExitInternal;
  }
  // "Out of memory.": a byte block could not grow.
  [[nodiscard]] int outOfMemory() const {
    out << kOutOfMemory;
    return kExitOutOfMemory;
  }
  // The end of the file came inside a subentry body.
  [[nodiscard]] int endOfSubentryMissing() const {
    say(out, kEndOfSubentryNotFound, entry);
    return kExitInternal;
  }
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_PASS_TWO_CONTEXT_H_
