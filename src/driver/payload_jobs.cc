// Compressing a batch of payload jobs with the engines that pass two runs in line, fed the same
// bytes, so every payload comes out byte for byte the same.
#include "driver/payload_jobs.h"

#include <cstring>
#include <new>
#include <ostream>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "driver/memory_buffer.h"
#include "driver/size_guard.h"
#include "lzss/compression_engine_x.h"
#include "lzss/small_block_encoder.h"
#include "lzw/small_string_encoder.h"
#include "lzw/string_compressor.h"

namespace mrnx::driver {
namespace {

// The LZSS codec over bytes held in memory: a job's input, delivered as the string list or the
// block of the subentry would deliver it. Its stream goes straight to `out`, which has room
// for the longest stream of the input (lzss::longestStream), without a stream layer per byte.
class SpanCompressorX final : public lzss::CompressionEngineX {
 public:
  SpanCompressorX(std::string_view bytes, std::uint8_t* out)
      : next_(bytes.data()), end_(bytes.data() + bytes.size()), out_(out) {}

  bool getByte(std::uint8_t& byte) override {
    if (next_ == end_) return false;
    byte = static_cast<std::uint8_t>(*next_++);
    return true;
  }
  bool atEnd() override { return next_ == end_; }
  void putByte(std::uint8_t byte) override { *out_++ = byte; }
  // Where the stream written so far ends.
  const std::uint8_t* end() const { return out_; }

 protected:
  std::size_t getBytes(std::uint8_t* dst, std::size_t max) override {
    const std::size_t left = static_cast<std::size_t>(end_ - next_);
    const std::size_t n = left < max ? left : max;
    if (n > 0) std::memcpy(dst, next_, n);
    next_ += n;
    return n;
  }

 private:
  const char* next_;
  const char* end_;
  std::uint8_t* out_;
};

// An LZSS job, coded straight behind the payloads before it. Most subentries are small enough
// for the small-block encoder; the engine codes the rest.
void compressLzss(OutputBlock& out, std::string_view bytes) {
  std::uint8_t* codes = codeRoom(out, lzss::longestStream(bytes.size()));
  const auto* input = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint8_t* end;
  if (bytes.size() <= lzss::kSmallBlockLimit) {
    end = lzss::encodeSmallBlock(input, bytes.size(), codes);
  } else {
    SpanCompressorX engine(bytes, codes);
    engine.encode();
    end = engine.end();
  }
  endPayload(out, codes, bytes.size(), end);
}

// An LZW job longer than the small-input encoder takes: the strings of `bytes`, each ended by
// its zero byte, as the body handler feeds them while it reads the lines (the codes depend on
// the bytes alone, not on how they are split), through the thread's engine and its stream,
// which the data file guard bounds. False when a byte lies outside the mode's set; the
// payload is then of no use.
bool compressLzw(lzw::CompressorSet& compressors, OutputBlock& out, std::uint16_t mode,
                 std::string_view bytes) {
  const auto* input = reinterpret_cast<const std::uint8_t*>(bytes.data());
  MemoryBuffer buffer;
  std::ostream stream(&buffer);
  lzw::StringCompressor& engine = compressors.start(&stream, mode);
  engine.encodeStrings(std::span(input, bytes.size()));
  if (engine.status() != 0) return false;
  engine.finish();
  // Past the data file guard the buffer refuses bytes, and the run reports the data file as
  // too large; any other failed write into memory is the heap's.
  if (stream.bad() && !limitPassed()) throw std::bad_alloc();
  out.append(buffer.bytes());
  return true;
}

}  // namespace

bool compressOtherPayload(lzw::CompressorSet& compressors, OutputBlock& out, PayloadEngine engine,
                          std::uint16_t mode, std::string_view input) {
  if (engine == PayloadEngine::kLzw) return compressLzw(compressors, out, mode, input);
  compressLzss(out, input);
  return true;
}

void PayloadBatch::compress(lzw::CompressorSet& compressors) {
  payloads_.clear();
  payloadEnds_.clear();
  payloadEnds_.reserve(jobs_.size());
  std::size_t start = 0;
  const std::string_view input = input_.bytes();
  // Room for what short payloads mostly take, so that the block seldom grows: a code of at
  // most 12 bits a byte of input and each payload's count.
  payloads_.reserve(input.size() * 3 / 2 + jobs_.size() * (datafile::kLengthSize + 2));
  for (const PayloadJob& job : jobs_) {
    const std::string_view bytes = input.substr(start, job.inputEnd - start);
    faulted_ |= !compressPayload(compressors, payloads_, job.engine, job.mode, bytes);
    payloadEnds_.push_back(payloads_.size());
    start = job.inputEnd;
  }
}

std::string_view PayloadBatch::payload(std::size_t k) const {
  const std::size_t start = k == 0 ? 0 : payloadEnds_[k - 1];
  return payloads_.bytes().substr(start, payloadEnds_[k] - start);
}

}  // namespace mrnx::driver
