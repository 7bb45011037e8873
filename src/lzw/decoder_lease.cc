// The kept engine decoders: one KeptObjects per seeding. A decoder whose buffer a long
// payload grew is given back without that buffer, so what waits stays small, and giving one
// back never allocates.
#include "lzw/decoder_lease.h"

#include "lzw/kept_objects.h"

namespace mrnx::lzw {
namespace {

// Buffers grown past this by a long payload are released rather than kept.
constexpr std::size_t kKeptBuffer = std::size_t{1} << 16;

constexpr std::uint16_t kSeedings = 4;

KeptObjects<DecoderLease::Kept>& kept(std::uint16_t seeding) {
  static KeptObjects<DecoderLease::Kept> decoders[kSeedings];
  return decoders[seeding];
}

}  // namespace

DecoderLease::DecoderLease(std::span<const std::uint8_t> codes, std::uint16_t mode,
                           std::uint32_t count)
    : seeding_(mode < kSeedings ? mode : 0) {
  // Every mode other than 1, 2 or 3 seeds like mode 0 and shares its decoders.
  kept_ = kept(seeding_).take();
  if (kept_ == nullptr) {
    kept_ = std::make_unique<Kept>(codes, mode, count);
  } else {
    kept_->decoder.restart(codes, mode, count);
    kept_->buffer.clear();
  }
}

DecoderLease::~DecoderLease() {
  if (kept_->buffer.capacity() > kKeptBuffer) std::vector<std::uint8_t>().swap(kept_->buffer);
  kept(seeding_).give(std::move(kept_));
}

}  // namespace mrnx::lzw
