// CompressedBodies: the one-pass route's compressed subentries. The payload bytes of such a
// subentry are its engine's input, gathered as the lines are read, a byte outside an LZW
// kind's set found as each string is read. With worker threads the input goes to the payload
// batches, which take the subentry as a job at ENDSUB, to be compressed on the workers, and
// the route's entry block keeps an empty payload in its place; with one thread the payload
// is made at ENDSUB straight into the entry block, as a plain payload stands there. Used by
// the one-pass route.
#ifndef MRNX_DRIVER_COMPRESSED_BODIES_H_
#define MRNX_DRIVER_COMPRESSED_BODIES_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "driver/deferred_payloads.h"
#include "driver/output_block.h"
#include "driver/payload_jobs.h"
#include "driver/subentry_type.h"
#include "lzw/char_class.h"
#include "lzw/compressor_set.h"

namespace mrnx::driver {

// The engine, LZW seeding mode and class bit of each compressed kind, by SubentryType.
struct KindEngine {
  PayloadEngine engine;
  std::uint16_t mode;
  std::uint8_t classBit;
};
extern const std::array<KindEngine, 11> kKindEngines;

class CompressedBodies {
 public:
  // With more than one of `threads`, payloads go to *payloads, made at the first compressed
  // subentry with a worker for each thread but the reading one; with one, into the blocks.
  CompressedBodies(std::unique_ptr<DeferredPayloads>& payloads, unsigned threads)
      : payloads_(payloads), threads_(threads) {}

  // Opens a subentry of compressed kind `type` in `blocks`; its payload bytes go where this
  // returns. With workers, at the first, entry blocks that go to a taker are handed to the
  // payloads instead, which hand them on with the payloads put in.
  OutputBlock& open(SubentryType type, OutputBlock& blocks) {
    const KindEngine& kind = kKindEngines[static_cast<std::size_t>(type)];
    engine_ = kind.engine;
    mode_ = kind.mode;
    if (threads_ <= 1) {
      // The engine, run at close(), finds any byte outside the set.
      blocks_ = &blocks;
      return input_;
    }
    classBit_ = kind.classBit;
    if (live_ == nullptr) start(blocks);
    return live_->input();
  }
  // Whether `text`, a string of the open subentry, holds a byte outside its LZW kind's set:
  // the engine's fault, which the two passes report. False while none is open, and with one
  // thread, where close() finds it.
  bool rejects(std::string_view text) const {
    return classBit_ != lzw::kClassAny && outsideSet(text);
  }
  // The bytes gathered for the open subentry.
  std::size_t openSize() const { return live_ != nullptr ? live_->inputSize() : input_.size(); }
  // Closes the open subentry, whose payload stands at `position` of the entry blocks, right
  // behind its length field. False when its engine met a fault (with one thread; with
  // workers rejects() finds it first).
  bool close(std::uint64_t position) {
    if (live_ == nullptr) return closeInLine(position);
    live_->submit(engine_, mode_, position);
    classBit_ = lzw::kClassAny;
    return true;
  }

  // Waits for every payload; false when an engine met a fault. *bytes: what the payloads
  // not in the blocks add to the data file.
  bool finish(std::uint64_t* bytes);

 private:
  // Whether a byte of `text` lies outside the set of classBit_. Out of line, so that the loop
  // does not weigh on the inlined reading of every line, where the plain kinds' strings pay
  // only the test of the kind in rejects().
  [[gnu::noinline]] bool outsideSet(std::string_view text) const;
  // Makes the payloads, at the first compressed subentry.
  void start(OutputBlock& blocks);
  // Makes the open subentry's payload at the end of the blocks, at `position`, and fills in
  // its length; false when the engine met a fault.
  bool closeInLine(std::uint64_t position);

  std::unique_ptr<DeferredPayloads>& payloads_;
  DeferredPayloads* live_ = nullptr;  // what payloads_ holds, once made
  const unsigned threads_;
  // With one thread: the blocks of the open subentry, its input and the engines.
  OutputBlock* blocks_ = nullptr;
  OutputBlock input_;
  lzw::CompressorSet compressors_;
  PayloadEngine engine_ = PayloadEngine::kLzw;  // of the open subentry
  std::uint16_t mode_ = 0;                      // an LZW kind's seeding mode
  std::uint8_t classBit_ = lzw::kClassAny;      // and the class bit of that mode's set
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_COMPRESSED_BODIES_H_
