// Runs the engine of a compressed payload and checks its result against the stored
// uncompressed length. The engines report a damaged stream themselves; their reason becomes
// the detail of kDecodeFailed.
#include "reader/compressed_payload.h"

#include <string>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "lzss/payload_decoder.h"
#include "lzss/stream_decoder.h"
#include "lzw/payload_decoder.h"
#include "lzw/small_payload_decoder.h"
#include "lzw/stream_decoder.h"
#include "reader/type_codes.h"

namespace mrnx::reader {
namespace {

// The code width right after seeding, for each LZW mode.
std::uint64_t seededWidth(std::uint16_t mode) {
  switch (mode) {
    case 1: return 6;
    case 2: return 7;
    case 3: return 6;
    default: return 8;
  }
}

// No dictionary entry is longer than the number of codes that can exist.
constexpr std::uint64_t kMaxLzwString = 0xFFFF;

}  // namespace

std::uint64_t maxDecodedLength(std::uint16_t typeCode, std::uint64_t streamBytes) {
  const std::uint64_t bits = streamBytes * 8;
  if (engineFor(typeCode) == Engine::kLzss) {
    std::uint64_t matches = bits / 17;
    std::uint64_t literals = (bits - matches * 17) / 9;
    return matches * 16 + literals;
  }
  if (engineFor(typeCode) == Engine::kLzw) {
    std::uint64_t codes = bits / seededWidth(lzwSeedingMode(typeCode));
    if (codes <= kMaxLzwString) return codes * (codes + 1) / 2;
    return kMaxLzwString * (kMaxLzwString + 1) / 2 + (codes - kMaxLzwString) * kMaxLzwString;
  }
  return streamBytes;
}

bool plausibleLength(std::uint16_t typeCode, std::uint64_t length, std::uint64_t streamBytes) {
  // Each LZW code takes at most 8 bits after seeding and gives at least a byte, so a length
  // within the stream's size needs no more.
  if (engineFor(typeCode) == Engine::kLzw && length <= streamBytes) return true;
  return length <= maxDecodedLength(typeCode, streamBytes);
}

namespace {

// The checks made before an engine runs: a payload too short for its length, or a length no
// stream of that size can reach. Fills in where `problem` is located either way.
bool checkBeforeDecoding(const Subentry& sub, std::span<const std::uint8_t> payload,
                         Problem* problem) {
  // As a fresh Problem, field by field: no string is made and dropped per payload.
  problem->kind = Problem().kind;
  problem->entry = sub.entry;
  problem->subentry = sub.index;
  problem->offset = 0;
  problem->values = {};
  problem->detail.clear();
  const std::uint64_t lengthAt = sub.payloadOffset();
  if (payload.size() < datafile::kUncompressedLengthSize) {
    problem->kind = ProblemKind::kShortCompressed;
    problem->offset = sub.recordOffset + datafile::kLengthOffset;
    problem->values = {payload.size(), 0, 0};
    return false;
  }
  const std::uint32_t expected = datafile::decodeLe32(payload.data() + 0);
  const std::uint64_t streamBytes = payload.size() - datafile::kUncompressedLengthSize;
  if (!plausibleLength(sub.typeCode, expected, streamBytes)) {
    const std::uint64_t most = maxDecodedLength(sub.typeCode, streamBytes);
    problem->kind = ProblemKind::kImplausibleLength;
    problem->offset = lengthAt;
    problem->values = {expected, streamBytes, most};
    return false;
  }
  return true;
}

// The verdict once an engine has run: its own reason, or a byte count other than the stored
// uncompressed length.
bool checkAfterDecoding(const Subentry& sub, std::span<const std::uint8_t> payload, bool decoded,
                        const std::string& error, std::uint64_t produced, Problem* problem) {
  if (!decoded) {
    problem->kind = ProblemKind::kDecodeFailed;
    problem->offset = sub.payloadOffset() + datafile::kUncompressedLengthSize;
    problem->detail = error.empty() ? "no reason given" : error;
    return false;
  }
  const std::uint32_t expected = datafile::decodeLe32(payload.data() + 0);
  if (produced != expected) {
    problem->kind = ProblemKind::kDecodedLengthMismatch;
    problem->offset = sub.payloadOffset();
    problem->values = {produced, expected, 0};
    return false;
  }
  return true;
}

}  // namespace

bool decodeCompressed(const Subentry& sub, std::span<const std::uint8_t> payload,
                      std::vector<std::uint8_t>* out, Problem* problem) {
  out->clear();
  if (!checkBeforeDecoding(sub, payload, problem)) return false;
  bool decoded = false;
  std::string error;
  if (engineFor(sub.typeCode) == Engine::kLzw) {
    decoded = lzw::decodePayload(payload, lzwSeedingMode(sub.typeCode), out, &error);
  }
  if (engineFor(sub.typeCode) == Engine::kLzss) {
    decoded = lzss::decodePayload(payload, out, &error);
  }
  if (!checkAfterDecoding(sub, payload, decoded, error, out->size(), problem)) {
    out->clear();
    return false;
  }
  return true;
}

bool decodeCompressedStream(const Subentry& sub, std::span<const std::uint8_t> payload,
                            const PayloadSink& sink, Problem* problem) {
  if (!checkBeforeDecoding(sub, payload, problem)) return false;
  std::string error;
  if (engineFor(sub.typeCode) == Engine::kLzw) {
    // The LZW decoders accept a stream only once it gave exactly its count.
    const bool decoded =
        lzw::decodePayloadStream(payload, lzwSeedingMode(sub.typeCode), sink, &error);
    return checkAfterDecoding(sub, payload, decoded, error, datafile::decodeLe32(payload.data()),
                              problem);
  }
  std::uint64_t produced = 0;
  auto counted = [&sink, &produced](std::span<const std::uint8_t> chunk) {
    produced += chunk.size();
    sink(chunk);
  };
  bool decoded = false;
  if (engineFor(sub.typeCode) == Engine::kLzss) {
    decoded = lzss::decodePayloadStream(payload, counted, &error);
  }
  return checkAfterDecoding(sub, payload, decoded, error, produced, problem);
}

bool lastDecodedByte(const Subentry& sub, std::span<const std::uint8_t> payload,
                     lzw::SmallDecoderLease& lease, std::optional<std::uint8_t>* last,
                     Problem* problem) {
  *last = std::nullopt;
  if (engineFor(sub.typeCode) == Engine::kLzw &&
      payload.size() >= datafile::kUncompressedLengthSize &&
      datafile::decodeLe32(payload.data()) <= lzw::kSmallInput) {
    if (!checkBeforeDecoding(sub, payload, problem)) return false;
    std::span<const std::uint8_t> bytes;
    std::string error;
    const bool decoded =
        lzw::decodeShortPayload(payload, lzwSeedingMode(sub.typeCode), lease, &bytes, &error);
    if (!bytes.empty()) *last = bytes.back();
    return checkAfterDecoding(sub, payload, decoded, error, datafile::decodeLe32(payload.data()),
                              problem);
  }
  return decodeCompressedStream(
      sub, payload, [last](std::span<const std::uint8_t> chunk) { *last = chunk.back(); }, problem);
}

bool soundShortLzw(const Subentry& sub, std::span<const std::uint8_t> payload,
                   lzw::SmallDecoderLease& lease, std::optional<std::uint8_t>* last,
                   std::size_t readableAfter) {
  if (engineFor(sub.typeCode) != Engine::kLzw ||
      payload.size() < datafile::kUncompressedLengthSize) {
    return false;
  }
  const std::uint32_t count = datafile::decodeLe32(payload.data());
  const std::uint64_t streamBytes = payload.size() - datafile::kUncompressedLengthSize;
  // A count over s(s+1)/2 for s code bytes is more than such a payload usually spells: it is
  // left to the full check, which also judges whether the count is plausible at all.
  if (count > lzw::kSmallInput || count > streamBytes * (streamBytes + 1) / 2) return false;
  lzw::SmallPayloadDecoder& decoder = lease.decoder();
  if (!decoder.decodesSoundly(payload.subspan(datafile::kUncompressedLengthSize),
                              lzwSeedingMode(sub.typeCode), count, readableAfter)) {
    return false;
  }
  *last = count == 0 ? std::nullopt : std::optional<std::uint8_t>(decoder.text().back());
  return true;
}

}  // namespace mrnx::reader
