// DecoderLease: a PayloadDecoder taken, for one payload, from those kept for reuse, and put
// back when the lease ends. Decoding many small payloads then costs neither an allocation nor
// a fresh seeding. Any thread may take one; used by decodePayload and decodePayloadStream.
#ifndef MRNX_LZW_DECODER_LEASE_H_
#define MRNX_LZW_DECODER_LEASE_H_

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "lzw/payload_decoder.h"

namespace mrnx::lzw {

class DecoderLease {
 public:
  // A decoder for `codes` in seeding `mode`, started exactly as a new one would be.
  DecoderLease(std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count);
  ~DecoderLease();
  DecoderLease(const DecoderLease&) = delete;
  DecoderLease& operator=(const DecoderLease&) = delete;

  PayloadDecoder& decoder() { return kept_->decoder; }
  // A buffer kept with the decoder, empty when the lease begins.
  std::vector<std::uint8_t>& buffer() { return kept_->buffer; }

  struct Kept {
    Kept(std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count)
        : decoder(codes, mode, count) {}
    PayloadDecoder decoder;
    std::vector<std::uint8_t> buffer;
  };

 private:
  std::unique_ptr<Kept> kept_;
  std::uint16_t seeding_;  // which shelf it goes back to
};

}  // namespace mrnx::lzw

#endif  // MRNX_LZW_DECODER_LEASE_H_
