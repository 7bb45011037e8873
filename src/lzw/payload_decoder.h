// Decoding of a whole LZW payload held in memory: the 4-byte little-endian byte count, then
// the codes. Used by the companion tools, the tests and the fuzz targets.
//
// Contract: the decoder never reads outside `payload`, ends after at most one code per six
// bits of input, and allocates no more than the bytes its codes actually produce, whatever
// the count claims. A damaged payload gives false and a one-line message, never a crash.
#ifndef MRNX_LZW_PAYLOAD_DECODER_H_
#define MRNX_LZW_PAYLOAD_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lzw/compression_engine.h"

namespace mrnx::lzw {

// A decoding engine whose byte source is a code stream in memory. For decodeString, asking
// for a byte past the end yields 0 (and marks the source as overrun).
class PayloadDecoder : public CompressionEngine {
 public:
  // `codes` must outlive the decoder; `count` is the number of bytes the codes stand for.
  PayloadDecoder(std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count);

  // Makes this decoder what the constructor would make of the same arguments, keeping its
  // storage; in the mode of the last use it undoes only what that use learned.
  void restart(std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count);

  // Decodes every code into `out` (appended), on a fresh decoder only. False with a message
  // in *error when the codes and the count disagree or the stream is damaged. decodeString
  // may be used instead, one code at a time, but not mixed with this.
  [[nodiscard]] bool decodeAll(std::vector<std::uint8_t>* out, std::string* error);

  // Whether decodeString asked for a byte past the end of the codes.
  bool overrun() const { return overrun_; }

 protected:
  std::uint8_t getByte() override;
  void putByte(std::uint8_t) override {}

 private:
  std::span<const std::uint8_t> codes_;
  std::size_t readPos_ = 0;
  bool overrun_ = false;  // getByte was asked for a byte past the end
  std::uint32_t count_;
  std::uint16_t seededCodes_;  // nextCode of the fresh decoder
};

// The verdict on a whole-stream decode of `codeBytes` bytes of codes for `count` bytes that
// produced `done` bytes: true when the codes and the count agree, false with the one-line
// message for the fault otherwise. Used by decodeAll and by the small-payload path; the
// sound case is decided inline, judgeFaultyRun gives the same verdict for any run.
[[nodiscard]] bool judgeFaultyRun(const DecodeRun& run, std::size_t done, std::uint32_t count,
                                  std::size_t codeBytes, std::string* error);
[[nodiscard]] inline bool judgeDecodeRun(const DecodeRun& run, std::size_t done,
                                         std::uint32_t count, std::size_t codeBytes,
                                         std::string* error) {
  // A run that read every code byte and stopped at the count with no bit to spare is sound.
  if (!run.streamEnded && run.fault == DecodeFault::kNone && run.readPos >= codeBytes &&
      run.spareBits == 0) {
    return true;
  }
  return judgeFaultyRun(run, done, count, codeBytes, error);
}

// Decodes a payload made in seeding mode `mode` into `out` (replacing its content). False
// with a clear one-line message in *error for any damaged payload.
[[nodiscard]] bool decodePayload(std::span<const std::uint8_t> payload, std::uint16_t mode,
                                 std::vector<std::uint8_t>* out, std::string* error);

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_PAYLOAD_DECODER_H_
