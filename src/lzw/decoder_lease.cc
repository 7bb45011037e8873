// The shelf of kept decoders: a few per seeding, behind one lock. A decoder that finds its
// shelf full when it comes back is released, so the shelf never allocates.
#include "lzw/decoder_lease.h"

#include <mutex>

namespace mrnx::lzw {
namespace {

// Buffers grown past this by a long payload are released rather than kept.
constexpr std::size_t kKeptBuffer = std::size_t{1} << 16;

struct Shelf {
  static constexpr std::size_t kPerSeeding = 16;
  std::mutex mutex;
  std::unique_ptr<DecoderLease::Kept> kept[4][kPerSeeding];
  std::size_t count[4] = {};
};

Shelf& shelf() {
  static Shelf instance;
  return instance;
}

}  // namespace

DecoderLease::DecoderLease(std::span<const std::uint8_t> codes, std::uint16_t mode,
                           std::uint32_t count)
    : seeding_(mode <= 3 ? mode : 0) {
  // Every mode other than 1, 2 or 3 seeds like mode 0 and shares its decoders.
  {
    Shelf& s = shelf();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.count[seeding_] > 0) kept_ = std::move(s.kept[seeding_][--s.count[seeding_]]);
  }
  if (kept_ == nullptr) {
    kept_ = std::make_unique<Kept>(codes, mode, count);
  } else {
    kept_->decoder.restart(codes, mode, count);
    kept_->buffer.clear();
  }
}

DecoderLease::~DecoderLease() {
  if (kept_->buffer.capacity() > kKeptBuffer) std::vector<std::uint8_t>().swap(kept_->buffer);
  Shelf& s = shelf();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.count[seeding_] < Shelf::kPerSeeding)
    s.kept[seeding_][s.count[seeding_]++] = std::move(kept_);
}

}  // namespace mrnx::lzw
