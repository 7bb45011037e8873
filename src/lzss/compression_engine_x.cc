// The LZSS codec: token choice, the window store and token reading over the shared window.
// The bits go through bit_packer.h; a small window is searched by SmallWindowSearch.
#include "lzss/compression_engine_x.h"

#include <bit>
#include <cstring>
#include <new>

#include "lzss/bit_packer.h"
#include "lzss/match_finder.h"

namespace mrnx::lzss {
namespace {

constexpr std::size_t kReadChunk = 4096;

// kPrefixMasks[n]: the two little-endian words of 16 bytes whose first n bytes are all ones.
struct PrefixMaskTable {
  std::uint64_t words[kLookaheadSize + 1][2];
  constexpr PrefixMaskTable() : words() {
    for (int n = 0; n <= kLookaheadSize; ++n) {
      for (int k = 0; k < n; ++k) words[n][k / 8] |= std::uint64_t{0xFF} << (8 * (k % 8));
    }
  }
};
constexpr PrefixMaskTable kPrefixMaskTable;
constexpr const std::uint64_t (&kPrefixMasks)[kLookaheadSize + 1][2] = kPrefixMaskTable.words;

}  // namespace

CompressionEngineX::CompressionEngineX() = default;
CompressionEngineX::~CompressionEngineX() = default;

const SearchCounts* CompressionEngineX::searchCounts() const {
  return finder_ != nullptr ? &finder_->counts() : nullptr;
}

std::size_t CompressionEngineX::getBytes(std::uint8_t* dst, std::size_t max) {
  std::size_t n = 0;
  while (n < max && !atEnd()) {
    if (getByte(dst[n])) ++n;
  }
  return n;
}

void CompressionEngineX::encode() {
  // The source is read ahead in chunks, so a token costs no call into it; the tokens are
  // still chosen exactly when 16 bytes wait, as with byte-by-byte reading.
  std::uint8_t chunk[kReadChunk];
  std::size_t chunkPos = 0;
  std::size_t chunkSize = 0;
  for (;;) {
    if (chunkPos == chunkSize) {
      chunkSize = getBytes(chunk, kReadChunk);
      chunkPos = 0;
      if (chunkSize == 0) break;
      bytesIn_ += static_cast<std::uint32_t>(chunkSize);
    }
    std::size_t take = static_cast<std::size_t>(kLookaheadSize - lookaheadCount);
    if (take > chunkSize - chunkPos) take = chunkSize - chunkPos;
    if (chunkSize - chunkPos >= kLookaheadSize) {
      // A fixed-size copy; bytes behind the waiting ones are don't-care (the spare half).
      std::memcpy(lookahead + lookaheadCount, chunk + chunkPos, kLookaheadSize);
    } else {
      std::memcpy(lookahead + lookaheadCount, chunk + chunkPos, take);
    }
    chunkPos += take;
    lookaheadCount = static_cast<std::int16_t>(lookaheadCount + take);
    if (lookaheadCount >= kLookaheadSize) emitToken();
  }
  while (lookaheadCount > 0) emitToken();
  if (bitCount != 0) {
    putByte(bitBuffer);
    bitBuffer = 0;
    bitCount = 0;
  }
}

void CompressionEngineX::startIndex() {
  // Without the index the reference scan still codes the same tokens, only slower.
  finder_.reset(new (std::nothrow) MatchFinder());
  indexTried_ = true;
  // The window has not wrapped yet, so it holds every byte stored so far, in order from
  // position 0; recording them at once leaves the index as recording them token by token.
  if (finder_ != nullptr) finder_->record(window, windowFill, false);
}

void CompressionEngineX::emitToken() {
  // A small window is scanned faster than the index can be set up, which matters for the
  // many small subentries of a data file; the index takes over once the window has grown.
  if (!indexTried_ && !referenceSearch_ && windowFill >= SmallWindowSearch::kIndexFromFill) {
    startIndex();
  }
  Match match;
  if (lookaheadCount >= kMinMatchLength) {
    if (finder_ != nullptr) {
      match = finder_->find(window, windowFill, writePos, lookahead, lookaheadCount);
    } else if (!indexTried_ && !referenceSearch_) {
      match = smallSearch_.find(window, windowFill, lookahead, lookaheadCount);
    } else {
      // Asked for, or the heap could not supply the index: the same tokens, found slowly.
      match = findMatchReference(window, windowFill, lookahead, lookaheadCount);
    }
  }
  int covered = 1;
  if (match.length >= kMinMatchLength) {
    // Flag 1, the 12-bit position and length - 1 in 4 bits, the flag lowest.
    putToken(17, 1u | static_cast<std::uint32_t>(match.position) << 1 |
                     static_cast<std::uint32_t>(match.length - 1) << 13);
    covered = match.length;
  } else {
    putToken(9, static_cast<std::uint32_t>(lookahead[0]) << 1);  // flag 0, then the byte
  }
  if (covered == 1) {
    storeByte(lookahead);
  } else {
    storeBytes(lookahead, covered);
  }
  lookaheadCount = static_cast<std::int16_t>(lookaheadCount - covered);
  std::uint8_t rest[kLookaheadSize];
  std::memcpy(rest, lookahead + covered, kLookaheadSize);
  std::memcpy(lookahead, rest, kLookaheadSize);
}

inline void CompressionEngineX::storeByte(const std::uint8_t* bytes) {
  if (finder_ == nullptr) {
    storeBytes(bytes, 1);
    return;
  }
  const std::uint8_t byte = bytes[0];
  const int first = writePos;
  const int fillBefore = windowFill;
  const bool unchanged = fillBefore == kWindowSize && window[first] == byte;
  window[first] = byte;
  writePos = static_cast<std::int16_t>((first + 1) & 0xFFF);
  if (fillBefore < kWindowSize) windowFill = static_cast<std::int16_t>(fillBefore + 1);
  finder_->recordByte(byte, unchanged);
}

void CompressionEngineX::storeBytes(const std::uint8_t* bytes, int count) {
  const int first = writePos;
  const int fillBefore = windowFill;
  // Whether a full window keeps its content: then the search may answer as it did before.
  bool unchanged = false;
  if (std::endian::native == std::endian::little && fillBefore == kWindowSize &&
      first + kLookaheadSize <= kWindowSize) {
    // A full window and no wrap: merge the token into 16 window bytes with two word masks.
    // `bytes` is readable for 16 bytes (the lookahead's spare half).
    std::uint64_t was[2];
    std::uint64_t put[2];
    std::memcpy(was, window + first, 16);
    std::memcpy(put, bytes, 16);
    const std::uint64_t* mask = kPrefixMasks[count];
    unchanged = ((was[0] ^ put[0]) & mask[0]) == 0 && ((was[1] ^ put[1]) & mask[1]) == 0;
    for (int k = 0; k < 2; ++k) was[k] = (put[k] & mask[k]) | (was[k] & ~mask[k]);
    std::memcpy(window + first, was, 16);
    writePos = static_cast<std::int16_t>((first + count) & 0xFFF);
  } else {
    int pos = writePos;
    int fill = windowFill;
    unchanged = fillBefore == kWindowSize;
    for (int k = 0; k < count; ++k) {
      unchanged = unchanged && window[pos] == bytes[k];
      window[pos] = bytes[k];
      ++pos;
      if (pos > fill) fill = pos;
      pos &= 0xFFF;
    }
    writePos = static_cast<std::int16_t>(pos);
    windowFill = static_cast<std::int16_t>(fill);
  }
  if (finder_ != nullptr) {
    finder_->record(bytes, count, unchanged);
  } else if (!indexTried_ && fillBefore < SmallWindowSearch::kIndexFromFill) {
    smallSearch_.record(first, bytes, count);
  }
}

inline void CompressionEngineX::putToken(int n, std::uint32_t value) {
  packBits(bitBuffer, bitCount, n, value, [this](std::uint8_t byte) { putByte(byte); });
}

void CompressionEngineX::putBits(int n, std::uint16_t value) {
  // Adding all n bits at once gives the bytes of adding them one field of at most 8 at a time.
  putToken(n, std::uint32_t{value} & ((1u << n) - 1));
}

std::uint16_t CompressionEngineX::getBits(int n) {
  return unpackBits(
      bitBuffer, bitCount, n, [this](std::uint8_t& byte) { return getByte(byte); }, &decodeFailed_);
}

bool CompressionEngineX::decodeToken(std::uint16_t& count) {
  count = 0;
  if (bytesLeft <= 0 || decodeFailed_) return false;
  int produced;
  if (getBits(1) == 0) {
    lookahead[0] = static_cast<std::uint8_t>(getBits(8) & 0xFF);
    produced = 1;
  } else {
    const int position = getBits(12);
    produced = getBits(4) + 1;
    if (windowFill == 0) decodeFailed_ = true;  // nothing to copy from
    if (decodeFailed_) return false;
    for (int k = 0; k < produced; ++k) lookahead[k] = window[(position + k) % windowFill];
  }
  // Bits past the end of the source mean the stream is shorter than its count.
  if (decodeFailed_) return false;
  storeBytes(lookahead, produced);
  bytesLeft -= produced;
  count = static_cast<std::uint16_t>(produced);
  return true;
}

void CompressionEngineX::decode(std::int32_t count) {
  bytesLeft = count;
  std::uint16_t produced = 0;
  while (decodeToken(produced)) {
    for (int k = 0; k < produced; ++k) putByte(lookahead[k]);
  }
}

}  // namespace mrnx::lzss
