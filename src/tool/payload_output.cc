// Where extract's bytes go: standard output or a file, as the payload is decoded, in memory
// that does not grow with the payload. A damaged payload writes nothing anywhere: bytes that
// reach their place at once (standard output, a device, a file rewritten in place) are
// decoded once to check them before they are written, and a file that is replaced is
// written to its temporary file and put in place only when the whole payload decoded.
#include "fileio/output_target.h"
#include "tool/command.h"

namespace mrnx::tool {
namespace {

// Hands the payload to `sink`: as stored, or decoded.
bool emit(const reader::DataFile& file, const reader::Subentry& sub, bool stored,
          const reader::PayloadSink& sink, std::string* error) {
  if (!stored) return file.streamPayload(sub, sink, error);
  std::span<const std::uint8_t> bytes = file.storedPayload(sub);
  // An empty payload hands on nothing: a sink is never given a null block.
  if (!bytes.empty()) sink(bytes);
  return true;
}

// Decodes the payload without keeping it, to learn whether it is sound.
bool sound(const reader::DataFile& file, const reader::Subentry& sub, std::string* error) {
  return file.streamPayload(
      sub, [](std::span<const std::uint8_t>) {}, error);
}

}  // namespace

int writePayload(CommandContext& context, const std::string& path, const reader::DataFile& file,
                 const reader::Subentry& sub, bool stored, const std::string& out) {
  std::string error;
  if (out == "-") {
    if (!stored && !sound(file, sub, &error)) return fileError(context, path, error, kExitUnsound);
    auto write = [&context](std::span<const std::uint8_t> chunk) {
      context.out.write(reinterpret_cast<const char*>(chunk.data()),
                        static_cast<std::streamsize>(chunk.size()));
    };
    if (!emit(file, sub, stored, write, &error)) {
      return fileError(context, path, error, kExitUnsound);
    }
    return kExitOk;
  }
  fileio::OutputTarget target;
  if (!target.open(out)) {
    // A damaged payload is reported before an output that cannot be opened.
    if (!stored && !sound(file, sub, &error)) return fileError(context, path, error, kExitUnsound);
    return fileError(context, out, kCannotOpenOutput, kExitTrouble);
  }
  if (!stored && !target.holdsBack() && !sound(file, sub, &error)) {
    return fileError(context, path, error, kExitUnsound);
  }
  auto write = [&target](std::span<const std::uint8_t> chunk) {
    target.write(std::string_view(reinterpret_cast<const char*>(chunk.data()), chunk.size()));
  };
  if (!emit(file, sub, stored, write, &error)) {
    return fileError(context, path, error, kExitUnsound);
  }
  if (!target.commit()) return fileError(context, out, kCannotWriteOutput, kExitTrouble);
  return kExitOk;
}

}  // namespace mrnx::tool
