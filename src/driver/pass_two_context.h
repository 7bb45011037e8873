// What every body handler of pass two works with: the definition lines, the data file being
// written, the message stream, the sink of its faults and the numbers of the entry and
// subentry in progress, with the failures every handler can meet.
#ifndef MRNX_DRIVER_PASS_TWO_CONTEXT_H_
#define MRNX_DRIVER_PASS_TWO_CONTEXT_H_

#include <ostream>

#include "driver/body_reader.h"
#include "driver/diagnostics.h"
#include "driver/exit_codes.h"
#include "driver/memory_buffer.h"
#include "driver/messages.h"
#include "lzw/compressor_set.h"

namespace mrnx::driver {

class DeferredPayloads;

struct PassTwoContext {
  BodyReader& reader;
  MemoryBuffer& data;            // the data file, held in memory until the run succeeds
  std::ostream& stream;          // the same, for the compression engines, which write through it
  std::ostream& out;             // the progress lines
  DiagnosticSink& sink;          // the faults
  long long entry = 0;           // n, counted from 1 over the whole file
  long long subentry = 0;        // m, counted from 1 within its entry
  std::size_t subentryLine = 0;  // the kept SUBENTRY line of subentry m
  SubentryType kind = SubentryType::kInvalid;  // its kind
  // Set when compressed payloads are made on worker threads: compressed bodies hand their
  // input there and write nothing of their payload.
  DeferredPayloads* deferred = nullptr;
  // The LZW engines of the bodies compressed in line, reused from subentry to subentry.
  lzw::CompressorSet lzwCompressors{};

  // A fault on the current line, at its token `token` (-1: the whole line), naming `text`.
  // Returns kExitOk when the body is to go on past it (the checker), else the exit code.
  [[nodiscard]] int fail(Fault fault, int token, std::string_view text = {}) const {
    Problem problem = here(fault, token);
    problem.text = text;
    return sink.fault(problem) ? kExitOk : exitCodeOf(fault);
  }
  // "Internal error N in entry n:m": a body met a line it cannot place; the body ends.
  [[nodiscard]] int internalError(int which) const {
    Problem problem = here(Fault::kInternalError, -1);
    problem.internal = which;
    problem.text = deffile::commandName(reader.command());
    (void)sink.fault(problem);
    return kExitInternal;
  }
  // "Out of memory.": a byte block could not grow.
  [[nodiscard]] int outOfMemory() const {
    (void)sink.fault(here(Fault::kOutOfMemory, -1));
    return kExitOutOfMemory;
  }
  // The end of the file came inside a subentry body, which is located at its SUBENTRY line.
  [[nodiscard]] int endOfSubentryMissing() const {
    Problem problem = here(Fault::kEndOfSubentryNotFound, -1);
    problem.kept = subentryLine;
    (void)sink.fault(problem);
    return kExitInternal;
  }
  // A fault located on the current line.
  Problem here(Fault fault, int token) const {
    Problem problem(fault);
    problem.kept = reader.index();
    problem.token = token;
    problem.kind = kind;
    problem.entry = entry;
    problem.subentry = subentry;
    return problem;
  }
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_PASS_TWO_CONTEXT_H_
