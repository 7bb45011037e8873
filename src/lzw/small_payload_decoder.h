// SmallPayloadDecoder: the whole-stream decode of a payload of at most kSmallInput bytes
// without an engine: the bytes and the run (fault, where it stopped, spare bits) that
// CompressionEngine::appendCodes gives on a fresh engine, with a small dictionary that is kept
// from payload to payload and forgets each at the cost of a counter. Used by decodePayload and
// decodePayloadStream, through a lease, for the short payloads a data file mostly holds.
#ifndef MRNX_LZW_SMALL_PAYLOAD_DECODER_H_
#define MRNX_LZW_SMALL_PAYLOAD_DECODER_H_

#include <cstdint>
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

  // Decodes `codes`, standing for `count` (at most kSmallInput) bytes in seeding `mode`,
  // appending what they decode to *out, up to the fault that stops them if any. Reads nothing
  // outside `codes`.
  DecodeRun decode(std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count,
                   std::vector<std::uint8_t>* out);
  // A buffer kept with the decoder, for callers that hand the bytes on.
  std::vector<std::uint8_t>& buffer() { return buffer_; }

 private:
  SmallDictionary dictionary_;
  // Of each learned code: where its string first stands in the output, and its length.
  std::uint16_t origin_[SmallDictionary::kMaxCodes];
  std::uint16_t depth_[SmallDictionary::kMaxCodes];
  std::uint8_t text_[kSmallInput];  // the bytes decoded so far
  std::vector<std::uint8_t> buffer_;
};

// A small decoder taken, for one payload, from those kept for reuse (or made), and put back
// when the lease ends; any thread may take one.
class SmallDecoderLease {
 public:
  SmallDecoderLease();
  ~SmallDecoderLease();
  SmallDecoderLease(const SmallDecoderLease&) = delete;
  SmallDecoderLease& operator=(const SmallDecoderLease&) = delete;

  SmallPayloadDecoder& decoder() { return *decoder_; }

 private:
  std::unique_ptr<SmallPayloadDecoder> decoder_;
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_SMALL_PAYLOAD_DECODER_H_
