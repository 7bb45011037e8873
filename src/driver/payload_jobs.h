// Payload jobs: compressed subentries whose engine work runs away from pass two. A batch holds
// the input bytes of several subentries back to back; compressing it gives their payloads back
// to back, each byte for byte what its engine writes into the data file when it runs in line.
// Filled by DeferredPayloads on the reading thread (pass two's or the one-pass route's),
// compressed by a CompressionPool worker or in line.
#ifndef MRNX_DRIVER_PAYLOAD_JOBS_H_
#define MRNX_DRIVER_PAYLOAD_JOBS_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "driver/output_block.h"
#include "driver/thread_apart.h"
#include "lzw/compressor_set.h"

namespace mrnx::driver {

// Which engine a job runs. The LZW input is the subentry's strings, each followed by its zero
// byte; the LZSS input is every byte its source would deliver (strings with their zero bytes,
// or the block).
enum class PayloadEngine : std::uint8_t { kLzw, kLzss };

// What the reader writes of a job; the thread that compresses it writes apart, so that the
// reader never writes where that thread wrote last.
struct PayloadJob {
  std::uint64_t position;  // where the payload stands in the reader's bytes
  std::size_t inputEnd;    // the job's input ends here in the batch's input
  std::uint16_t mode;      // the LZW seeding mode
  PayloadEngine engine;
};

// Room at the end of `out` for a payload of at most `codes` code bytes behind its 4-byte count.
inline std::uint8_t* codeRoom(OutputBlock& out, std::size_t codes) {
  return reinterpret_cast<std::uint8_t*>(out.room(datafile::kLengthSize + codes)) +
         datafile::kLengthSize;
}

// Ends a payload begun at codeRoom() as both engines' sinks write it: the 4-byte count of
// bytes fed (in 32 bits, as the engines keep it), then the codes, which end at `end`.
inline void endPayload(OutputBlock& out, std::uint8_t* codes, std::size_t fed,
                       const std::uint8_t* end) {
  char* count = reinterpret_cast<char*>(codes) - datafile::kLengthSize;
  datafile::encodeLe32(count, static_cast<std::uint32_t>(fed));
  out.used(reinterpret_cast<const char*>(end));
}

// compressPayload but for a short LZW input.
bool compressOtherPayload(lzw::CompressorSet& compressors, OutputBlock& out, PayloadEngine engine,
                          std::uint16_t mode, std::string_view input);

// Appends to `out` the payload of `input` run through `engine` (in LZW seeding `mode`): the
// 4-byte count of bytes fed, then the stream, byte for byte what the engine writes into the
// data file in line. Uses the LZW coders of `compressors`, the calling thread's. False when
// a byte lies outside the LZW mode's set; what was appended is then of no use. Most
// payloads are a few strings of an LZW kind, which the small-input encoder codes here,
// straight behind the payloads before.
inline bool compressPayload(lzw::CompressorSet& compressors, OutputBlock& out, PayloadEngine engine,
                            std::uint16_t mode, std::string_view input) {
  if (engine != PayloadEngine::kLzw || input.size() > lzw::kSmallStringsLimit) {
    return compressOtherPayload(compressors, out, engine, mode, input);
  }
  std::uint8_t* const codes = codeRoom(out, lzw::longestSmallCodes(input.size()));
  const std::uint8_t* const end = compressors.smallEncoder().encode(
      mode, reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), codes);
  if (end == nullptr) return false;
  endPayload(out, codes, input.size(), end);
  return true;
}

// On lines of its own (kThreadApart): the reader fills one batch while workers compress the
// batches handed over before, each in an object of its own.
class alignas(kThreadApart) PayloadBatch {
 public:
  // Makes room for `jobs` jobs, so that adding them moves nothing.
  explicit PayloadBatch(std::size_t jobs) { jobs_.reserve(jobs); }

  // The input of every job, back to back: the job being gathered appends at the end.
  OutputBlock& input() { return input_; }
  // Ends the job whose input was appended since the last job ended; its payload is to stand
  // at `position` of the reader's bytes.
  void addJob(PayloadEngine engine, std::uint16_t mode, std::uint64_t position) {
    jobs_.push_back(PayloadJob{position, input_.size(), mode, engine});
  }
  std::size_t jobCount() const { return jobs_.size(); }
  std::uint64_t position(std::size_t k) const { return jobs_[k].position; }
  // The bytes gathered for the job not yet ended.
  std::size_t openJobSize() const {
    return input_.size() - (jobs_.empty() ? 0 : jobs_.back().inputEnd);
  }

  // Runs every job's engine into the payloads, the LZW ones from `compressors`, which belongs
  // to the calling thread. Called once (until emptied).
  void compress(lzw::CompressorSet& compressors);
  // Marks the batch compressed, once whoever compressed it is done with it; whether it is, as
  // another thread sees it.
  void markCompressed() { compressed_.store(true, std::memory_order_release); }
  bool compressed() const { return compressed_.load(std::memory_order_acquire); }
  // The bytes of every payload, valid after compress().
  std::size_t payloadBytes() const { return payloads_.size(); }
  // Whether an engine met a fault (an LZW byte outside its mode's set); the payloads are
  // then of no use. Valid after compress().
  bool faulted() const { return faulted_; }
  // Gives up the input (after compress), to be refilled by a later batch without allocating.
  OutputBlock releaseInput() { return std::move(input_); }

  // The payload of job `k`, valid after compress().
  std::string_view payload(std::size_t k) const;

  // Forgets the jobs and their payloads, keeping the room for jobs, to be filled again.
  void empty() {
    jobs_.clear();
    payloadEnds_.clear();
    payloads_.clear();
    faulted_ = false;
    compressed_.store(false, std::memory_order_relaxed);
  }

 private:
  // The reader's, while it fills the batch.
  OutputBlock input_;
  std::vector<PayloadJob> jobs_;
  // The worker's, while it compresses it.
  alignas(kThreadApart) std::vector<std::size_t> payloadEnds_;  // each job's payload ends here
  OutputBlock payloads_;                                        // every job's payload, back to back
  bool faulted_ = false;
  std::atomic<bool> compressed_ = false;
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_PAYLOAD_JOBS_H_
