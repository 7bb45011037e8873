// The framing of the data file: header, index, entry blocks and subentry records.
#include "driver/pass_two.h"

#include <charconv>

#include "datafile/format.h"
#include "driver/bodies.h"
#include "driver/data_file_writes.h"

namespace mrnx::driver {
namespace {

// "n:m \r": the progress line of entry n, subentry m, printed for every subentry.
void printProgress(std::ostream& out, long long entry, long long subentry) {
  char line[48];
  char* p = std::to_chars(line, line + 20, entry).ptr;
  *p++ = ':';
  p = std::to_chars(p, p + 20, subentry).ptr;
  *p++ = ' ';
  *p++ = '\r';
  out.write(line, p - line);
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

int notFound(PassTwoContext& context, Fault fault) {
  Problem problem{fault};
  problem.entry = context.entry;
  problem.subentry = context.subentry;
  (void)context.sink.fault(problem);
  return kExitInternal;
}

}  // namespace

int runPassTwo(std::string_view text, const deffile::SymbolList& symbols, const Skeleton& skeleton,
               std::ostream& data, std::ostream& out) {
  MessageSink sink(out);
  return runPassTwo(text, symbols, skeleton, data, out, sink);
}

int runPassTwo(std::string_view text, const deffile::SymbolList& symbols, const Skeleton& skeleton,
               std::ostream& data, std::ostream& out, DiagnosticSink& sink) {
  out << kPassTwo;
  BodyReader reader(text, symbols);
  PassTwoContext context{reader, data, out, sink};

  const std::uint32_t entryCount = skeleton.entries.count();
  writeLe32(data, static_cast<std::uint32_t>(skeleton.version));
  writeLe32(data, entryCount);
  for (std::uint32_t i = 0; i < entryCount; ++i) writeLe32(data, 0);  // the index, filled below

  for (const EntryRecord& entry : skeleton.entries) {
    ++context.entry;
    const auto slot = static_cast<std::uint32_t>(context.entry);
    patchLe32(data, static_cast<std::streamoff>(datafile::slotOffset(slot)),
              static_cast<std::uint32_t>(writePosition(data)));
    writeLe32(data, entry.subentries.count());
    // Lines before the recorded one are lines pass one refused, which only the checker
    // compiles after; for mrnxc the first line found is always the recorded one.
    if (!reader.findCommandLine(deffile::Command::kEntry, entry.line)) {
      return notFound(context, Fault::kEntryNotFound);
    }
    context.subentry = 0;
    for (const SubentryRecord& subentry : entry.subentries) {
      ++context.subentry;
      writeLe16(data, datafile::codeOf(writtenType(subentry.type)));
      const std::streamoff lengthPos = writePosition(data);
      writeLe32(data, 0);  // the length, back-patched below
      if (!reader.findCommandLine(deffile::Command::kSubentry, subentry.line)) {
        return notFound(context, Fault::kSubentryNotFound);
      }
      context.subentryLine = reader.number();
      context.kind = subentry.type;
      printProgress(out, context.entry, context.subentry);
      if (sink.observing()) sink.bodyBegins(subentry.type, context.subentryLine);
      if (int rc = writeBody(context, subentry.type); rc != kExitOk) {
        // The checker goes on at the next subentry, which may begin at the line that ended
        // this body; at the end of the file there is nothing left to check.
        if (!sink.observing() || rc != kExitInternal || reader.atEnd()) return rc;
        reader.keepLine();
      }
      const std::streamoff end = writePosition(data);
      const auto length = static_cast<std::uint32_t>(end - lengthPos - datafile::kLengthSize);
      patchLe32(data, lengthPos, length);
      if (sink.observing()) sink.bodyEnds(length, reader.number());
    }
  }
  return kExitOk;
}

}  // namespace mrnx::driver
