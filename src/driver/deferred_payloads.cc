// Gathering deferred payloads into batches, and putting the compressed payloads in place.
#include "driver/deferred_payloads.h"

#include "datafile/byte_order.h"
#include "datafile/format.h"

namespace mrnx::driver {
namespace {

// A batch goes to the workers when it holds this many jobs or input bytes: a subentry
// compresses in a few microseconds, so single subentries would cost more in handing over.
constexpr std::size_t kBatchJobs = 4096;
constexpr std::size_t kBatchBytes = std::size_t{256} * 1024;

void put(std::ostream& data, std::string_view bytes) {
  data.rdbuf()->sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void putLe32(std::ostream& data, std::uint64_t value) {
  char bytes[4];
  datafile::encodeLe32(bytes, static_cast<std::uint32_t>(value));
  put(data, std::string_view(bytes, 4));
}

std::uint32_t le32At(std::string_view bytes, std::size_t at) {
  return datafile::decodeLe32(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
}

}  // namespace

DeferredPayloads::DeferredPayloads(unsigned workers)
    : batch_(std::make_unique<PayloadBatch>(kBatchJobs)), pool_(workers) {}

void DeferredPayloads::submit(PayloadEngine engine, std::uint16_t mode, std::streamoff position) {
  batch_->addJob(engine, mode);
  positions_.push_back(static_cast<std::uint64_t>(position));
  if (batch_->jobCount() >= kBatchJobs || batch_->input().size() >= kBatchBytes) handOver();
}

void DeferredPayloads::handOver() {
  pool_.submit(batch_.get());
  batches_.push_back(std::move(batch_));
  batch_ = std::make_unique<PayloadBatch>(kBatchJobs);
  batch_->input() = pool_.spareInput();
}

void DeferredPayloads::join(std::string_view written, std::ostream& data) {
  if (batch_->jobCount() > 0) handOver();
  pool_.finish();

  // The payload sizes, in order, for the index slots.
  std::vector<std::uint64_t> sizes;
  sizes.reserve(positions_.size());
  for (const auto& batch : batches_) {
    for (std::size_t k = 0; k < batch->jobCount(); ++k) sizes.push_back(batch->payload(k).size());
  }

  // Header and index: an entry's offset grows by every payload that stands before it. A
  // payload at an entry's very offset ends the entry before it.
  const std::uint32_t entries = le32At(written, datafile::kEntryCountOffset);
  const std::size_t indexEnd = datafile::kIndexOffset + std::size_t{datafile::kSlotSize} * entries;
  put(data, written.substr(0, datafile::kIndexOffset));
  std::uint64_t shift = 0;
  std::size_t next = 0;
  for (std::size_t slot = datafile::kIndexOffset; slot < indexEnd; slot += datafile::kSlotSize) {
    const std::uint64_t offset = le32At(written, slot);
    while (next < positions_.size() && positions_[next] <= offset) shift += sizes[next++];
    putLe32(data, offset + shift);
  }

  // The rest: each payload behind its subentry's length field, which takes the payload's size.
  std::size_t from = indexEnd;
  std::size_t job = 0;
  for (auto& batch : batches_) {
    for (std::size_t k = 0; k < batch->jobCount(); ++k, ++job) {
      const std::size_t at = static_cast<std::size_t>(positions_[job]);
      put(data, written.substr(from, at - datafile::kLengthSize - from));
      putLe32(data, sizes[job]);
      put(data, batch->payload(k));
      from = at;
    }
    batch.reset();  // its payloads are in the data file now
  }
  put(data, written.substr(from));
}

}  // namespace mrnx::driver
