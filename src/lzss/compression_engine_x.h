// CompressionEngineX: the LZSS codec of the block compression engine. A 4096-byte window, a
// 16-byte lookahead, 9-bit literal and 17-bit match tokens packed least significant bit first.
// Input and output pass through three virtual byte operations supplied by derived classes
// (FileCompressorX and its children for the compiler, decoders for the tools and tests).
#ifndef MRNX_LZSS_COMPRESSION_ENGINE_X_H_
#define MRNX_LZSS_COMPRESSION_ENGINE_X_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "lzss/match.h"
#include "lzss/small_window_search.h"

namespace mrnx::lzss {

class MatchFinder;
struct SearchCounts;

class CompressionEngineX {
 public:
  CompressionEngineX();
  virtual ~CompressionEngineX();
  CompressionEngineX(const CompressionEngineX&) = delete;
  CompressionEngineX& operator=(const CompressionEngineX&) = delete;

  // The byte source and sink. A source keeps getByte and atEnd consistent: while atEnd is
  // false, getByte delivers a byte.
  virtual bool getByte(std::uint8_t& byte) = 0;
  virtual void putByte(std::uint8_t byte) = 0;
  virtual bool atEnd() = 0;

  // Compresses every byte the source delivers into the sink, ending on a whole byte. Called
  // once per object. The source is read ahead in chunks of up to 4096 bytes; the stream is
  // the same as with reading byte by byte.
  void encode();
  // Restores `count` bytes from the compressed source into the sink; a count of 0 or less
  // reads nothing. A stream that no encoder wrote stops early (see decodeFailed).
  void decode(std::int32_t count);

  // The number of bytes taken from the source by encode, as the 32-bit header stores it.
  // Counts beyond 2^31 - 1 come back with their 32-bit pattern; bytesInCount gives them whole.
  std::int32_t bytesIn() const { return static_cast<std::int32_t>(bytesIn_); }
  std::uint32_t bytesInCount() const { return bytesIn_; }

  // True once decode met a match before any byte was produced, or needed input the source
  // could not deliver. Such a decode stops at once.
  bool decodeFailed() const { return decodeFailed_; }

  // Selects the plain exhaustive scan instead of the indexed search for every later token.
  // Both pick the same token every time; the scan is kept as the reference for tests and
  // benchmarks. Call before encode.
  void useReferenceSearch(bool on) { referenceSearch_ = on; }

  // How the indexed search answered the tokens of encode, or null when it never ran (small
  // inputs, the reference scan, no heap for the index).
  const SearchCounts* searchCounts() const;

 protected:
  // Pulls up to `max` bytes into `dst` and returns how many were delivered; 0 only at the end
  // of the source. The default asks atEnd before every getByte. Sources that hold their bytes
  // in memory override it to copy them in bulk: encode's output does not change.
  virtual std::size_t getBytes(std::uint8_t* dst, std::size_t max);

  // Codes the front of the lookahead as one token, consuming 1 to 16 waiting bytes.
  void emitToken();
  // Reads one token into `lookahead` and stores it in the window; false (count 0) once the
  // bytes to produce are used up or the stream is found damaged.
  bool decodeToken(std::uint16_t& count);
  // Appends the low `n` bits (1..16) of `value` to the output.
  void putBits(int n, std::uint16_t value);
  // Reads the next `n` bits (1..16) of the input.
  std::uint16_t getBits(int n);

  std::uint8_t window[kWindowSize];
  std::int16_t windowFill = 0;
  std::int16_t writePos = 0;
  // The waiting bytes occupy the first 16; the spare half lets a token's bytes be removed
  // with fixed-size copies.
  std::uint8_t lookahead[2 * kLookaheadSize] = {};
  std::int16_t lookaheadCount = 0;
  std::uint8_t bitBuffer = 0;
  std::int16_t bitCount = 0;
  std::int64_t bytesLeft = 0;

 private:
  // Appends `n` (1..17) bits, `value` holding exactly those bits: a whole token at once, or
  // the bits of putBits.
  void putToken(int n, std::uint32_t value);
  // Stores a token's 1 to 16 bytes in the window, in order, and tells the search index.
  void storeBytes(const std::uint8_t* bytes, int count);
  // The same for the one byte of a literal, the most common token; `bytes` is readable
  // for 16 bytes, as for storeBytes.
  void storeByte(const std::uint8_t* bytes);

  // Builds the search index over the window filled so far.
  void startIndex();

  std::uint32_t bytesIn_ = 0;
  bool referenceSearch_ = false;
  bool indexTried_ = false;  // startIndex has run (the index may still be missing)
  bool decodeFailed_ = false;
  // Below SmallWindowSearch::kIndexFromFill the window is searched through smallSearch_,
  // which costs less than setting the index up; positions stay below that fill plus 16 until
  // the index takes over, and nothing is replaced before the window is full.
  SmallWindowSearch smallSearch_;
  // The index of the window for the fast search, made by encode; null while decoding or
  // when the heap could not supply it (the reference scan then picks the same tokens).
  std::unique_ptr<MatchFinder> finder_;
};

}  // namespace mrnx::lzss

#endif  // MRNX_LZSS_COMPRESSION_ENGINE_X_H_
