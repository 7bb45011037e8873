// Runs the engine of a compressed payload and checks its result against the stored
// uncompressed length. The engines report a damaged stream themselves; their reason becomes
// the detail of kDecodeFailed.
#include "reader/compressed_payload.h"

#include <string>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "lzss/payload_decoder.h"
#include "lzw/payload_decoder.h"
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

bool decodeCompressed(const Subentry& sub, std::span<const std::uint8_t> payload,
                      std::vector<std::uint8_t>* out, Problem* problem) {
  out->clear();
  *problem = Problem();
  problem->entry = sub.entry;
  problem->subentry = sub.index;
  const std::uint64_t lengthAt = sub.payloadOffset();
  const std::uint64_t streamAt = lengthAt + datafile::kUncompressedLengthSize;
  if (payload.size() < datafile::kUncompressedLengthSize) {
    problem->kind = ProblemKind::kShortCompressed;
    problem->offset = sub.recordOffset + datafile::kLengthOffset;
    problem->values = {payload.size(), 0, 0};
    return false;
  }
  const std::uint32_t expected = datafile::decodeLe32(payload.data() + 0);
  const std::uint64_t streamBytes = payload.size() - datafile::kUncompressedLengthSize;
  const std::uint64_t most = maxDecodedLength(sub.typeCode, streamBytes);
  if (expected > most) {
    problem->kind = ProblemKind::kImplausibleLength;
    problem->offset = lengthAt;
    problem->values = {expected, streamBytes, most};
    return false;
  }
  bool decoded = false;
  std::string error;
  if (engineFor(sub.typeCode) == Engine::kLzw) {
    decoded = lzw::decodePayload(payload, lzwSeedingMode(sub.typeCode), out, &error);
  }
  if (engineFor(sub.typeCode) == Engine::kLzss) {
    decoded = lzss::decodePayload(payload, out, &error);
  }
  if (!decoded) {
    problem->kind = ProblemKind::kDecodeFailed;
    problem->offset = streamAt;
    problem->detail = error.empty() ? "no reason given" : error;
    out->clear();
    return false;
  }
  if (out->size() != expected) {
    problem->kind = ProblemKind::kDecodedLengthMismatch;
    problem->offset = lengthAt;
    problem->values = {out->size(), expected, 0};
    out->clear();
    return false;
  }
  return true;
}

}  // namespace mrnx::reader
