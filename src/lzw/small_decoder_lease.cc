// The small decoders' lease: the first lease of a run gets a resident decoder that lives
// outside the heap, so that taking it after a file's layout merges no freed blocks; leases
// held at the same time get decoders kept for reuse, or new ones.
#include <atomic>
#include <memory>

#include "lzw/kept_objects.h"
#include "lzw/small_payload_decoder.h"

namespace mrnx::lzw {

namespace {

KeptObjects<SmallPayloadDecoder>& kept() {
  static KeptObjects<SmallPayloadDecoder> decoders;
  return decoders;
}

// The resident decoder, made on first use, and whether a lease holds it.
SmallPayloadDecoder& resident() {
  static SmallPayloadDecoder decoder;
  return decoder;
}
std::atomic<bool> residentTaken{false};

}  // namespace

void SmallDecoderLease::take() {
  if (!residentTaken.exchange(true, std::memory_order_acquire)) {
    decoder_ = &resident();
    return;
  }
  owned_ = kept().take();
  if (owned_ == nullptr) owned_ = std::make_unique<SmallPayloadDecoder>();
  decoder_ = owned_.get();
}

SmallDecoderLease::~SmallDecoderLease() {
  if (owned_ != nullptr) {
    kept().give(std::move(owned_));
  } else if (decoder_ != nullptr) {
    residentTaken.store(false, std::memory_order_release);
  }
}

}  // namespace mrnx::lzw
