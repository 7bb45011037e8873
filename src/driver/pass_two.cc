// The framing of the data file: header, index, entry blocks and subentry records.
#include "driver/pass_two.h"

#include <charconv>

#include "datafile/format.h"
#include "driver/bodies.h"
#include "driver/buffered_output.h"
#include "driver/data_file_writes.h"
#include "driver/deferred_payloads.h"
#include "driver/memory_buffer.h"

namespace mrnx::driver {
namespace {

// "n:m \r": the progress line of entry n, subentry m, printed for every subentry.
void printProgress(BufferedOutput& out, long long entry, long long subentry) {
  char line[48];
  char* p = std::to_chars(line, line + 20, entry).ptr;
  *p++ = ':';
  p = std::to_chars(p, p + 20, subentry).ptr;
  *p++ = ' ';
  *p++ = '\r';
  out.append(line, static_cast<std::size_t>(p - line));
}

// "Out of memory.": the stream of an engine, or the joined file, could not be written.
int outOfMemory(std::ostream& out) {
  out << kOutOfMemory;
  return kExitOutOfMemory;
}

int writeBody(PassTwoContext& context, SubentryType type) {
  switch (type) {
    case SubentryType::kString: return writeStringBody(context);
    case SubentryType::kRawData:
    case SubentryType::kRawDataCompX: return writeRawDataBody(context, type);
    case SubentryType::kStrCmp:
    case SubentryType::kStrCmpK:
    case SubentryType::kStrCmpT:
    case SubentryType::kStrCmpA: return writeLzwStringBody(context, type);
    case SubentryType::kStrCmpX: return writeLzssStringBody(context);
    case SubentryType::kFormatted:
    case SubentryType::kFormattedCompX: return writeFormattedBody(context, type);
    case SubentryType::kInvalid: break;
  }
  return context.internalError(kInternalBadCode);
}

bool usesCompression(const Skeleton& skeleton) {
  for (const SubentryType type : skeleton.types) {
    if (datafile::isCompressed(datafile::codeOf(writtenType(type)))) return true;
  }
  return false;
}

int notFound(PassTwoContext& context, Fault fault) {
  Problem problem(fault);
  problem.entry = context.entry;
  problem.subentry = context.subentry;
  (void)context.sink.fault(problem);
  return kExitInternal;
}

// The header, the index and every entry with its subentries.
int writeDataFile(PassTwoContext& context, const Skeleton& skeleton, BufferedOutput& progress) {
  BodyReader& reader = context.reader;
  DiagnosticSink& sink = context.sink;
  long long subentries = 0;  // over the whole file
  MemoryBuffer& data = context.data;
  const auto entryCount = static_cast<std::uint32_t>(skeleton.subentryCounts.size());
  // Most plain payloads are about as long as their kept lines; the rest grows as needed.
  data.presize(datafile::indexEnd(entryCount) +
               datafile::kRecordHeaderSize * skeleton.types.size() + skeleton.lines.size());
  writeLe32(data, static_cast<std::uint32_t>(skeleton.version));
  writeLe32(data, entryCount);
  for (std::uint32_t i = 0; i < entryCount; ++i) writeLe32(data, 0);  // the index, filled below

  const SubentryType* type = skeleton.types.data();
  for (const std::uint32_t subentryCount : skeleton.subentryCounts) {
    ++context.entry;
    const auto slot = static_cast<std::uint32_t>(context.entry);
    patchLe32(data, datafile::slotOffset(slot), static_cast<std::uint32_t>(writePosition(data)));
    writeLe32(data, subentryCount);
    // The checker passes over lines pass one refused; for mrnxc, which compiles only files
    // pass one accepted, the first line found is always the one sought.
    if (!reader.findCommandLine(deffile::Command::kEntry, sink.entryStart(context.entry))) {
      return notFound(context, Fault::kEntryNotFound);
    }
    context.subentry = 0;
    for (std::uint32_t k = 0; k < subentryCount; ++k, ++type) {
      ++context.subentry;
      ++subentries;
      writeLe16(data, datafile::codeOf(writtenType(*type)));
      const std::size_t lengthPos = writePosition(data);
      writeLe32(data, 0);  // the length, back-patched below
      if (!reader.findCommandLine(deffile::Command::kSubentry, sink.subentryStart(subentries))) {
        return notFound(context, Fault::kSubentryNotFound);
      }
      context.subentryLine = reader.index();
      context.kind = *type;
      if (sink.observing()) {
        sink.bodyBegins(*type, context.subentryLine);  // the checker prints no progress
      } else {
        printProgress(progress, context.entry, context.subentry);
      }
      if (int rc = writeBody(context, *type); rc != kExitOk) {
        // The checker goes on at the next subentry, which may begin at the line that ended
        // this body; at the end of the file there is nothing left to check.
        if (!sink.observing() || rc != kExitInternal || reader.atEnd()) return rc;
        reader.keepLine();
      }
      const std::size_t end = writePosition(data);
      const auto length = static_cast<std::uint32_t>(end - lengthPos - datafile::kLengthSize);
      patchLe32(data, lengthPos, length);
      if (sink.observing()) sink.bodyEnds(length, reader.index());
    }
  }
  return kExitOk;
}

// Pass two with every line of its output gathered in `buffered`, which `out` writes to.
int writeOutput(const Skeleton& skeleton, MemoryBuffer& data, std::ostream& out,
                BufferedOutput& buffered, unsigned threads, DiagnosticSink& sink) {
  BodyReader reader(skeleton.lines);
  if (sink.observing() && usesCompression(skeleton)) {
    // The checker's data file is dropped: the compressed bodies only gather their input, in
    // which the faults of their engines are found, and no engine runs.
    DeferredPayloads dropped{DeferredPayloads::Dropping{}};
    std::ostream stream(&data);
    PassTwoContext context{reader, data, stream, out, sink};
    context.deferred = &dropped;
    return writeDataFile(context, skeleton, buffered);
  }
  if (threads > 1 && usesCompression(skeleton)) {
    // This thread reads and writes everything but the compressed payloads, which the others
    // make meanwhile; their places are filled in once the last one is done.
    DeferredPayloads deferred(threads - 1);
    if (deferred.workers() > 0) {
      MemoryBuffer framing;
      std::ostream written(&framing);
      PassTwoContext context{reader, framing, written, out, sink};
      context.deferred = &deferred;
      if (int rc = writeDataFile(context, skeleton, buffered); rc != kExitOk) return rc;
      if (written.bad()) return outOfMemory(out);
      std::ostream joined(&data);
      deferred.join(framing.bytes(), joined);
      return joined.bad() ? outOfMemory(out) : kExitOk;
    }
  }
  std::ostream stream(&data);  // what the compression engines write through
  PassTwoContext context{reader, data, stream, out, sink};
  if (int rc = writeDataFile(context, skeleton, buffered); rc != kExitOk) return rc;
  return stream.bad() ? outOfMemory(out) : kExitOk;
}

// Pass two with its messages printed, in their place among the progress lines, by the sink
// `sink`, or by mrnxc's own sink when it is null.
int runWithSink(const Skeleton& skeleton, MemoryBuffer& data, std::ostream& out, unsigned threads,
                DiagnosticSink* sink) {
  out << kPassTwo;
  BufferedOutput buffered(out);
  std::ostream messages(&buffered);
  MessageSink printed(messages);
  const int rc = writeOutput(skeleton, data, messages, buffered, threads, sink ? *sink : printed);
  buffered.flush();
  return rc;
}

}  // namespace

int runPassTwo(const Skeleton& skeleton, MemoryBuffer& data, std::ostream& out, unsigned threads) {
  return runWithSink(skeleton, data, out, threads, nullptr);
}

int runPassTwo(const Skeleton& skeleton, MemoryBuffer& data, std::ostream& out, unsigned threads,
               DiagnosticSink& sink) {
  return runWithSink(skeleton, data, out, threads, &sink);
}

}  // namespace mrnx::driver
