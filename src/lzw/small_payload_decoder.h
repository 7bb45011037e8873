// SmallPayloadDecoder: the whole-stream decode of a payload of at most kSmallInput bytes
// without an engine: the bytes and the run (fault, where it stopped, spare bits) that
// CompressionEngine::appendCodes gives on a fresh engine, with tables laid out for decoding
// that are kept from payload to payload and forget each at the cost of a counter. Used by
// decodePayload, decodePayloadStream and decompile's recoding, through a lease, for the short
// payloads a data file mostly holds.
#ifndef MRNX_LZW_SMALL_PAYLOAD_DECODER_H_
#define MRNX_LZW_SMALL_PAYLOAD_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "lzw/compression_engine.h"
#include "lzw/small_dictionary.h"

namespace mrnx::lzw {

class SmallPayloadDecoder {
 public:
  SmallPayloadDecoder();
  SmallPayloadDecoder(const SmallPayloadDecoder&) = delete;
  SmallPayloadDecoder& operator=(const SmallPayloadDecoder&) = delete;

  // Decodes `codes`, standing for `count` (at most kSmallInput) bytes in seeding `mode`, up
  // to the fault that stops them if any; what they decode is then text(). Reads nothing
  // outside `codes`.
  DecodeRun decode(std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count);
  // The same, appending what they decode to *out.
  DecodeRun decode(std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count,
                   std::vector<std::uint8_t>* out) {
    const DecodeRun run = decode(codes, mode, count);
    out->insert(out->end(), text_, text_ + end_);
    return run;
  }
  // Whether `codes` decode soundly, as judgeDecodeRun finds decode's run: exactly `count`
  // bytes, every code byte read and no bit to spare. What they decode is then text(). With
  // `readableAfter` bytes after the codes that may be read (their values never matter), eight
  // or more, the codes are read where they stand rather than copied in first.
  bool decodesSoundly(std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count,
                      std::size_t readableAfter = 0);
  // The bytes of the last decode, valid until the next.
  std::span<const std::uint8_t> text() const { return {text_, end_}; }
  // Whether each code of the last decode but the last stood for the longest match an
  // encoder finds there: the encoder's codes for text(), as far as the decode read. With a
  // run that stopped at the count, every code byte read and no bit to spare, the codes are
  // then exactly those StringCompressor writes for the bytes.
  bool longestMatches() const { return longestMatches_; }

 private:
  // Every code an input can reach: the seeded ones (at most 256) and one learned per byte.
  static constexpr std::size_t kMaxCodes = 256 + kSmallInput;
  // The run writes the entries of a word's codes at once, past the last code by fewer than
  // a word holds at the narrowest width, 6 bits: 57 bits of codes to a word load.
  static constexpr std::size_t kRunSlack = 57 / 6;
  // The most code bytes a decode reads: a code per byte, none wider than 11 bits as no code
  // reaches 2048. Codes are copied in before decoding, behind as many bytes as a word load
  // past the last of them needs.
  static constexpr std::size_t kMaxCodeBytes = (kSmallInput * 11 + 7) / 8;
  static constexpr std::size_t kSlack = 16;
  static constexpr std::size_t kRowEntries = std::size_t{256} * 256;
  static_assert(kMaxCodes <= 2048);
  // A payload's row entries are current from its stamp up, in the high 16 bits; the last
  // stamp sets the rows up afresh before it is used.
  static constexpr std::uint32_t kStampStep = 1u << 16;
  static constexpr std::uint32_t kLastStamp = 0xFFFFu << 16;
  // Counts of codes in a stretch of bits come from a reciprocal, exact below this.
  static_assert(kMaxCodeBytes * 8 * 16 < std::uint64_t{1} << 32);

  // Of each seeding: the number of seeded codes, the first code's width, the byte of each
  // seeded code and each byte's top-level code.
  struct Seeding {
    std::uint32_t count;
    std::uint32_t width;
    std::uint8_t byteOf[256];
    std::uint16_t topLevel[256];
  };
  // Where a decode stands between two codes.
  struct State {
    const Seeding* seeding;
    std::uint32_t* rows;     // the seeding's rows_
    const std::uint8_t* in;  // the codes: codes_, or where they stand when that may be read past
    std::uint64_t bitPos;    // bits taken by the codes read
    std::uint64_t bitsHeld;  // bits of the codes that hold codes
    std::uint32_t width;     // of the next code
    std::uint32_t next;      // the next code to give
    std::uint32_t end;       // bytes decoded
    std::uint32_t count;     // bytes the codes stand for
    std::uint32_t cursor;    // the learning cursor, kNoNode before the first code
    std::uint32_t lastCode;  // the code read last, kNoNode before the first
    std::uint32_t lastNext;  // the next code to give when it was read
    std::uint32_t stamp;     // of this payload's row entries
  };

  // Takes a new stamp, sets s at the start of the codes (copied in unless `readableAfter`
  // bytes after them may be read, eight or more), then takes the first code when it is
  // seeded, and the second as well when every byte is.
  void start(State& s, std::span<const std::uint8_t> codes, std::uint16_t seedingMode,
             std::uint32_t count, std::size_t readableAfter);
  // Decodes the next code with every check, as the engine does; false, with the reason in
  // *run, once decoding stops at a fault.
  bool step(State& s, DecodeRun* run);
  // Decodes codes while the cursor stands on the last code's node and that node has no
  // child for the next code's first byte, so that learning makes that one entry and moves the
  // cursor to the new code, and while the stream, the count and the dictionary cover the
  // code; stops before the first code that is not so, for step to take.
  void runPlain(State& s);
  // The same at codes of kWidth bits; true when the codes widened and decoding may go on.
  template <std::uint32_t kWidth>
  bool runPlainAt(State& s);
  // The same, compiled into its caller.
  template <std::uint32_t kWidth>
  bool runPlainInline(State& s);
  // decodesSoundly for seeding `seedingMode`, whose codes are kWidth bits wide after start():
  // runs of plain codes at that width and the next settle the payload; any other payload is
  // left to decode().
  template <std::uint32_t kWidth, std::uint16_t seedingMode>
  bool soundAt(std::span<const std::uint8_t> codes, std::uint32_t count, std::size_t readableAfter);
  // Copies the string of `length` (at least 1) bytes at `from` in the text to `to`, a word at
  // a time: the words read past the string and written past its copy land in the slack or in
  // text still to be decoded.
  void copyString(std::uint32_t to, std::uint32_t from, std::uint32_t length) {
    std::memcpy(text_ + to, text_ + from, 8);
    for (std::uint32_t k = 8; k < length; k += 8) std::memcpy(text_ + to + k, text_ + from + k, 8);
  }
  // The new entry, the cursor's string followed by the byte at `at` of the text, which ends
  // the cursor's string.
  void give(State& s, std::uint32_t parent, std::uint8_t b, std::uint32_t at);
  // The child of `parent` for b, or 0 for none.
  std::uint32_t childOf(const State& s, std::uint32_t parent, std::uint8_t b) const;
  // Sets every row entry of seeding `mode` to its start: not current, or always current.
  void resetRows(std::uint16_t mode);

  Seeding seedings_[4];
  // Of each seeding, the stamp of its last payload; the last stamp there is until its rows
  // are first set up.
  std::uint32_t stamps_[4];
  // Of each learned code, written whole when it is made: where its string first stands in
  // the text, its length, and its children as a list (0 ends it: code 0 is seeded), in the
  // 16-bit fields from the lowest: origin, length, first child, next sibling.
  std::uint64_t learned_[kMaxCodes + kRunSlack];
  std::uint8_t lastByte_[kMaxCodes];  // of each learned code, for its parent's list
  std::uint8_t codes_[kMaxCodeBytes + kSlack];
  std::uint8_t text_[kSmallInput + kSlack];
  std::size_t end_ = 0;
  bool longestMatches_ = true;
  // Of each seeding, the children of its seeded nodes, [parent << 8 | the seeded code of
  // the byte that extends it]: current when at least the payload's stamp, the child's code
  // in the low 16 bits. The entry of a code below 256 that is not seeded is always current,
  // so that one test of a code's entry also turns down a code that is not seeded. Only the
  // seeded parents' rows are ever touched.
  std::uint32_t rows_[4][kRowEntries];
};

// A small decoder taken from those kept for reuse (or made) when first asked for, and put
// back when the lease ends; any thread may take one. A lease held over many payloads takes
// and puts back once. The first decoder lives for the whole process outside the heap: a
// large block asked of the heap first merges every small block freed so far, which after a
// file's layout is a walk over all of them.
class SmallDecoderLease {
 public:
  SmallDecoderLease() = default;
  ~SmallDecoderLease();
  SmallDecoderLease(const SmallDecoderLease&) = delete;
  SmallDecoderLease& operator=(const SmallDecoderLease&) = delete;

  SmallPayloadDecoder& decoder() {
    if (decoder_ == nullptr) take();
    return *decoder_;
  }

 private:
  void take();
  SmallPayloadDecoder* decoder_ = nullptr;
  std::unique_ptr<SmallPayloadDecoder> owned_;  // decoder_ unless it is the resident one
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_SMALL_PAYLOAD_DECODER_H_
