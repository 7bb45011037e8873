// Gathering the one-pass route's compressed subentries for their engines.
#include "driver/compressed_bodies.h"

#include "datafile/format.h"
#include "driver/ahead_writer.h"

namespace mrnx::driver {

namespace {

// The most room for one subentry's input kept from one to the next.
constexpr std::size_t kKeptInput = std::size_t{1} << 20;

KindEngine engineOf(SubentryType type) {
  const bool lzw = holdsStrings(type) && type != SubentryType::kStrCmpX;
  if (!lzw) return {PayloadEngine::kLzss, 0, lzw::kClassAny};
  const std::uint16_t mode = datafile::lzwMode(datafile::codeOf(writtenType(type)));
  return {PayloadEngine::kLzw, mode, lzw::classBitForMode(mode)};
}

}  // namespace

const std::array<KindEngine, 11> kKindEngines = [] {
  std::array<KindEngine, 11> all{};
  for (std::size_t t = 0; t < all.size(); ++t) all[t] = engineOf(SubentryType(t));
  return all;
}();

// Eight bytes a turn, their classes joined before one test, then the rest one by one. A loop
// over single bytes with no way out, the compiler would gather sixteen at a time through
// memory, where reading them back as one vector waits for every store before.
bool CompressedBodies::outsideSet(std::string_view text) const {
  const std::uint8_t bit = classBit_;
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto& classes = lzw::charClass;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    const unsigned all = (classes[bytes[i]] & classes[bytes[i + 1]]) &
                         (classes[bytes[i + 2]] & classes[bytes[i + 3]]) &
                         (classes[bytes[i + 4]] & classes[bytes[i + 5]]) &
                         (classes[bytes[i + 6]] & classes[bytes[i + 7]]);
    if ((all & bit) == 0) return true;
  }
  for (; i < text.size(); ++i) {
    if ((classes[bytes[i]] & bit) == 0) return true;
  }
  return false;
}

void CompressedBodies::start(OutputBlock& blocks) {
  payloads_ = std::make_unique<DeferredPayloads>(threads_ - 1);
  live_ = payloads_.get();
  if (BlockTaker* taker = blocks.taker(); taker != nullptr) {
    live_->streamTo(*taker, blocks.size() - blocks.bytes().size());
    blocks.setTaker(live_, streamStep());
  }
}

bool CompressedBodies::closeInLine(std::uint64_t position) {
  if (!compressPayload(compressors_, *blocks_, engine_, mode_, input_.bytes())) return false;
  blocks_->patchLe32(static_cast<std::size_t>(position) - datafile::kLengthSize,
                     static_cast<std::uint32_t>(blocks_->size() - position));
  // A long input's room goes back; a short one's is kept for the next subentry.
  if (input_.bytes().size() > kKeptInput) {
    input_ = OutputBlock();
  } else {
    input_.clear();
  }
  return true;
}

bool CompressedBodies::finish(std::uint64_t* bytes) {
  *bytes = 0;
  if (payloads_ == nullptr) return true;
  payloads_->finish();
  *bytes = payloads_->payloadBytes();
  return !payloads_->faulted();
}

}  // namespace mrnx::driver
