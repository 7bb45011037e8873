// Gathering deferred payloads into batches, and putting the compressed payloads in place.
#include "driver/deferred_payloads.h"

#include <cstring>

#include "datafile/byte_order.h"
#include "datafile/format.h"

namespace mrnx::driver {
namespace {

// A batch goes to the workers when it holds this many jobs or input bytes: a subentry
// compresses in a few microseconds, so single subentries would cost more in handing over.
constexpr std::size_t kBatchJobs = 4096;
constexpr std::size_t kBatchBytes = std::size_t{256} * 1024;
std::size_t batchJobs = kBatchJobs;
std::size_t batchBytes = kBatchBytes;
// Room a batch's input is given beyond the bytes at which it is handed over: the job that
// passes them seldom adds more.
constexpr std::size_t kInputSlack = std::size_t{1} << 16;
// The bytes of the data file gathered before each write when the payloads are put in place.
constexpr std::size_t kStaging = std::size_t{1} << 20;

std::uint32_t le32At(std::string_view bytes, std::size_t at) {
  return datafile::decodeLe32(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
}

// Pass two's data file, written through its stream.
class StreamSink final : public PieceSink {
 public:
  explicit StreamSink(std::ostream& data) : data_(data) {}
  void put(std::string_view bytes) override {
    data_.rdbuf()->sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::ostream& data_;
};

void putLe32(PieceSink& sink, std::uint64_t value) {
  char bytes[4];
  datafile::encodeLe32(bytes, static_cast<std::uint32_t>(value));
  sink.put(std::string_view(bytes, 4));
}

}  // namespace

DeferredPayloads::DeferredPayloads(unsigned workers)
    : batch_(std::make_unique<PayloadBatch>(batchJobs)),
      jobLimit_(batchJobs),
      byteLimit_(batchBytes),
      pool_(workers, this) {}

DeferredPayloads::DeferredPayloads(Dropping)
    : batch_(std::make_unique<PayloadBatch>(0)),
      dropping_(true),
      jobLimit_(batchJobs),
      byteLimit_(batchBytes),
      pool_(0) {}

DeferredPayloads::~DeferredPayloads() {
  if (stream_ != nullptr) stream_->stop();
}

void DeferredPayloads::setBatchSizeForTests(std::size_t jobs, std::size_t bytes) {
  batchJobs = jobs != 0 ? jobs : kBatchJobs;
  batchBytes = bytes != 0 ? bytes : kBatchBytes;
}

void DeferredPayloads::streamTo(BlockTaker& out, std::uint64_t base) {
  stream_ = std::make_unique<PayloadStream>(out, base, pool_.mostWorkers(), positions_, sizes_);
}

void DeferredPayloads::take(std::string_view bytes) {
  // Every payload that stands in these bytes is handed over before them.
  if (batch_->jobCount() > 0) handOver();
  stream_->addBytes(bytes);
}

void DeferredPayloads::endStream(std::string_view held) {
  stream_->addBytes(held);
  stream_->drain();
}

void DeferredPayloads::handOver() {
  PayloadBatch* const handed = batch_.get();
  if (stream_ != nullptr) {
    stream_->addBatch(std::move(batch_));
    batch_ = stream_->spareBatch(coldSpareCount(pool_.workers()));
  } else {
    batches_.push_back(std::move(batch_));
  }
  pool_.submit(handed);
  if (batch_ == nullptr) batch_ = std::make_unique<PayloadBatch>(jobLimit_);
  batch_->input() = pool_.spareInput(byteLimit_ + kInputSlack);
}

void DeferredPayloads::batchDone(std::size_t bytes, bool faulted) {
  if (stream_ != nullptr) stream_->batchDone(bytes, faulted);
}

void DeferredPayloads::finish() {
  if (batch_->jobCount() > 0) handOver();
  pool_.finish();
  if (stream_ != nullptr) {
    faulted_ = stream_->faulted();
    payloadBytes_ = stream_->payloadBytes();
    return;
  }
  std::size_t jobs = 0;
  for (const auto& batch : batches_) jobs += batch->jobCount();
  positions_.reserve(jobs);
  sizes_.reserve(jobs);
  for (const auto& batch : batches_) {
    faulted_ |= batch->faulted();
    for (std::size_t k = 0; k < batch->jobCount(); ++k) {
      positions_.push_back(batch->position(k));
      sizes_.push_back(static_cast<std::uint32_t>(batch->payload(k).size()));
      payloadBytes_ += sizes_.back();
    }
  }
}

std::uint64_t DeferredPayloads::Shift::moved(std::uint64_t offset) {
  const std::vector<std::uint64_t>& positions = payloads_.positions_;
  while (next_ < positions.size() && positions[next_] <= offset)
    shift_ += payloads_.sizes_[next_++];
  return offset + shift_;
}

void DeferredPayloads::putTogether(std::string_view written, std::uint64_t base, PieceSink& sink) {
  // The pieces (framing, a length, a payload) are mostly a few bytes each: they are gathered
  // here and handed on in large writes.
  const std::unique_ptr<char[]> staged = std::make_unique_for_overwrite<char[]>(kStaging);
  std::size_t used = 0;
  auto put = [&](std::string_view piece) {
    if (piece.size() > kStaging - used) {
      if (used > 0) sink.put(std::string_view(staged.get(), used));
      used = 0;
      if (piece.size() >= kStaging / 2) {
        sink.put(piece);
        return;
      }
    }
    if (!piece.empty()) std::memcpy(staged.get() + used, piece.data(), piece.size());
    used += piece.size();
  };
  std::size_t from = 0;
  std::size_t job = 0;
  for (auto& batch : batches_) {
    for (std::size_t k = 0; k < batch->jobCount(); ++k, ++job) {
      const auto at = static_cast<std::size_t>(positions_[job] - base);
      put(written.substr(from, at - datafile::kLengthSize - from));
      char length[datafile::kLengthSize];
      datafile::encodeLe32(length, sizes_[job]);
      put(std::string_view(length, sizeof length));
      put(batch->payload(k));
      from = at;
    }
    batch.reset();  // its payloads are put now
  }
  put(written.substr(from));
  if (used > 0) sink.put(std::string_view(staged.get(), used));
}

void DeferredPayloads::join(std::string_view written, std::ostream& data) {
  finish();
  StreamSink sink(data);
  // Header and index: an entry's offset grows by every payload that stands before it.
  const std::uint32_t entries = le32At(written, datafile::kEntryCountOffset);
  const std::size_t indexEnd = datafile::kIndexOffset + std::size_t{datafile::kSlotSize} * entries;
  sink.put(written.substr(0, datafile::kIndexOffset));
  Shift shift(*this);
  for (std::size_t slot = datafile::kIndexOffset; slot < indexEnd; slot += datafile::kSlotSize) {
    putLe32(sink, shift.moved(le32At(written, slot)));
  }
  putTogether(written.substr(indexEnd), indexEnd, sink);
}

}  // namespace mrnx::driver
