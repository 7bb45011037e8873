// Gathering the one-pass route's compressed subentries for their engines.
#include "driver/compressed_bodies.h"

#include "datafile/format.h"

namespace mrnx::driver {

OutputBlock& CompressedBodies::open(SubentryType type) {
  if (payloads_ == nullptr) payloads_ = std::make_unique<DeferredPayloads>(threads_ - 1);
  const bool lzw = holdsStrings(type) && type != SubentryType::kStrCmpX;
  engine_ = lzw ? PayloadEngine::kLzw : PayloadEngine::kLzss;
  mode_ = lzw ? datafile::lzwMode(datafile::codeOf(writtenType(type))) : 0;
  classBit_ = lzw ? lzw::classBitForMode(mode_) : lzw::kClassAny;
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
