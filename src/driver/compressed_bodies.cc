// Gathering the one-pass route's compressed subentries for their engines.
#include "driver/compressed_bodies.h"

#include <array>

#include "datafile/format.h"
#include "driver/ahead_writer.h"

namespace mrnx::driver {

namespace {

// The engine, LZW seeding mode and class bit of each compressed kind, worked out once.
struct KindEngine {
  PayloadEngine engine;
  std::uint16_t mode;
  std::uint8_t classBit;
};

KindEngine engineOf(SubentryType type) {
  const bool lzw = holdsStrings(type) && type != SubentryType::kStrCmpX;
  if (!lzw) return {PayloadEngine::kLzss, 0, lzw::kClassAny};
  const std::uint16_t mode = datafile::lzwMode(datafile::codeOf(writtenType(type)));
  return {PayloadEngine::kLzw, mode, lzw::classBitForMode(mode)};
}

const KindEngine& engineFor(SubentryType type) {
  static const std::array<KindEngine, 11> engines = [] {
    std::array<KindEngine, 11> all{};
    for (std::size_t t = 0; t < all.size(); ++t) all[t] = engineOf(SubentryType(t));
    return all;
  }();
  return engines[static_cast<std::size_t>(type)];
}

}  // namespace

OutputBlock& CompressedBodies::open(SubentryType type, OutputBlock& blocks) {
  if (payloads_ == nullptr) {
    payloads_ = std::make_unique<DeferredPayloads>(threads_ - 1);
    if (BlockTaker* taker = blocks.taker(); taker != nullptr) {
      payloads_->streamTo(*taker, blocks.size() - blocks.bytes().size());
      blocks.setTaker(payloads_.get(), streamStep());
    }
  }
  const KindEngine& kind = engineFor(type);
  engine_ = kind.engine;
  mode_ = kind.mode;
  classBit_ = kind.classBit;
  return payloads_->input();
}

void CompressedBodies::close(std::uint64_t position) {
  payloads_->submit(engine_, mode_, position);
  classBit_ = lzw::kClassAny;
}

bool CompressedBodies::finish(std::uint64_t* bytes) {
  *bytes = 0;
  if (payloads_ == nullptr) return true;
  payloads_->finish();
  *bytes = payloads_->payloadBytes();
  return !payloads_->faulted();
}

}  // namespace mrnx::driver
