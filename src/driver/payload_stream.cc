// Writing the reader's bytes and the compressed payloads in order as they become ready.
#include "driver/payload_stream.h"

#include <cstring>

#include "datafile/byte_order.h"
#include "datafile/format.h"

namespace mrnx::driver {
namespace {

// The bytes gathered before each write: the pieces (framing, a length, a payload) are mostly a
// few bytes each.
constexpr std::size_t kStaging = std::size_t{1} << 18;
// Written pieces kept to be filled again: about as many as are under way at once.
constexpr std::size_t kSparePieces = 4;

}  // namespace

PayloadStream::PayloadStream(BlockTaker& out, std::uint64_t base, unsigned workers,
                             std::vector<std::uint64_t>& positions,
                             std::vector<std::uint32_t>& sizes)
    : out_(out),
      workers_(workers > 0),
      positions_(positions),
      sizes_(sizes),
      spare_(coldSpareRoom(workers)),
      handed_(base),
      piece_{std::string(), base},
      from_(base),
      staged_(std::make_unique_for_overwrite<char[]>(kStaging)) {}

void PayloadStream::addBatch(std::unique_ptr<PayloadBatch> batch) {
  std::lock_guard<std::mutex> lock(mutex_);
  batches_.push_back(std::move(batch));
}

void PayloadStream::addBytes(std::string_view bytes) {
  if (bytes.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  std::string room;
  if (!sparePieces_.empty()) {
    room = std::move(sparePieces_.back());
    sparePieces_.pop_back();
  }
  lock.unlock();
  room.assign(bytes);
  lock.lock();
  pieces_.push_back(Piece{std::move(room), handed_});
  handed_ += bytes.size();
  if (writing_) {
    again_ = true;
    return;
  }
  // The reader writes only what needs no worker: with workers busy on the batch that the
  // writing waits for, the one that finishes it writes.
  const PayloadBatch* next = waitingFor();
  const bool write = !workers_ || next == nullptr || next->compressed();
  lock.unlock();
  if (write) advance();
}

const PayloadBatch* PayloadStream::waitingFor() const {
  if (batch_ != nullptr && nextJob_ < batch_->jobCount()) return batch_.get();
  return batches_.empty() ? nullptr : batches_.front().get();
}

std::unique_ptr<PayloadBatch> PayloadStream::spareBatch(std::size_t wait) {
  std::lock_guard<std::mutex> lock(mutex_);
  return spare_.take(wait);
}

void PayloadStream::batchDone(std::size_t bytes, bool faulted) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    payloadBytes_ += bytes;
    faulted_ |= faulted;
  }
  advance();
}

void PayloadStream::drain() { advance(); }

void PayloadStream::stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopped_ = true;
}

void PayloadStream::advance() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (writing_) {
    again_ = true;
    return;
  }
  writing_ = true;
  do {
    again_ = false;
    writeReady(lock);
  } while (again_ && !stopped_);
  writing_ = false;
}

// Writes on while the next bytes are handed over and the batch of the next job is compressed;
// `lock` is held on entry and on return, and let go while bytes are written.
void PayloadStream::writeReady(std::unique_lock<std::mutex>& lock) {
  while (!stopped_) {
    if (from_ == piece_.base + piece_.bytes.size()) {
      if (pieces_.empty()) break;
      if (sparePieces_.size() < kSparePieces) sparePieces_.push_back(std::move(piece_.bytes));
      piece_ = std::move(pieces_.front());
      pieces_.pop_front();
    }
    if (batch_ != nullptr && nextJob_ == batch_->jobCount()) {
      batch_->empty();
      (void)spare_.keep(batch_);
      batch_.reset();  // when not kept
    }
    if (batch_ == nullptr && !batches_.empty()) {
      batch_ = std::move(batches_.front());
      batches_.pop_front();
      nextJob_ = 0;
    }
    const PayloadBatch* batch = batch_.get();
    lock.unlock();
    const Written written = writePiece(batch);
    lock.lock();
    if (written == Written::kBlocked) break;
  }
  lock.unlock();
  flush();
  lock.lock();
}

// Writes the piece being written up to its end, or up to the next job of `batch` that stands
// in it while that batch is not compressed (or faulted), and every payload of `batch` before.
PayloadStream::Written PayloadStream::writePiece(const PayloadBatch* batch) {
  const std::uint64_t end = piece_.base + piece_.bytes.size();
  const auto upTo = [this](std::uint64_t to) {
    put(std::string_view(piece_.bytes).substr(from_ - piece_.base, to - from_));
    from_ = to;
  };
  if (batch != nullptr) {
    if (!batch->compressed() || batch->faulted()) {
      const std::uint64_t at = batch->position(nextJob_);
      if (at <= end) {
        upTo(at - datafile::kLengthSize);
        return Written::kBlocked;
      }
    } else {
      for (; nextJob_ < batch->jobCount(); ++nextJob_) {
        const std::uint64_t at = batch->position(nextJob_);
        if (at > end) break;
        upTo(at - datafile::kLengthSize);
        const std::string_view payload = batch->payload(nextJob_);
        char length[datafile::kLengthSize];
        datafile::encodeLe32(length, static_cast<std::uint32_t>(payload.size()));
        put(std::string_view(length, sizeof length));
        put(payload);
        from_ = at;
        positions_.push_back(at);
        sizes_.push_back(static_cast<std::uint32_t>(payload.size()));
      }
      // The next batch's jobs may stand in this piece too.
      if (nextJob_ == batch->jobCount()) return Written::kBatch;
    }
  }
  // No job left stands in this piece: those not handed over stand after every piece handed.
  upTo(end);
  return Written::kPiece;
}

void PayloadStream::put(std::string_view bytes) {
  if (bytes.size() > kStaging - used_) {
    flush();
    if (bytes.size() >= kStaging / 2) {
      out_.take(bytes);
      return;
    }
  }
  if (!bytes.empty()) std::memcpy(staged_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void PayloadStream::flush() {
  if (used_ == 0) return;
  out_.take(std::string_view(staged_.get(), used_));
  used_ = 0;
}

}  // namespace mrnx::driver
