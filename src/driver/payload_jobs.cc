// Compressing a batch of payload jobs with the engines that pass two runs in line, fed the same
// bytes, so every payload comes out byte for byte the same.
#include "driver/payload_jobs.h"

#include <cstring>
#include <memory>
#include <ostream>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "driver/memory_buffer.h"
#include "driver/size_guard.h"
#include "lzss/compression_engine_x.h"
#include "lzss/small_block_encoder.h"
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

// The payload of an LZSS job: the 4-byte uncompressed length, then the stream, as the data
// file's block and string compressors write them. `stream` is grown to the room it needs.
// Most subentries are small enough for the small-block encoder; the engine codes the rest.
void compressLzss(MemoryBuffer& out, std::string_view bytes,
                  std::unique_ptr<std::uint8_t[]>& stream, std::size_t& room) {
  const std::size_t need = lzss::longestStream(bytes.size());
  if (room < need) {
    stream = std::make_unique_for_overwrite<std::uint8_t[]>(need);
    room = need;
  }
  const auto* input = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint8_t* end;
  if (bytes.size() <= lzss::kSmallBlockLimit) {
    end = lzss::encodeSmallBlock(input, bytes.size(), stream.get());
  } else {
    SpanCompressorX engine(bytes, stream.get());
    engine.encode();
    end = engine.end();
  }
  // The count of bytes in, kept in 32 bits as the engine keeps it.
  char header[datafile::kLengthSize];
  datafile::encodeLe32(header, static_cast<std::uint32_t>(bytes.size()));
  out.append(header, sizeof header);
  out.append(reinterpret_cast<const char*>(stream.get()),
             static_cast<std::size_t>(end - stream.get()));
}

// Feeds the strings of `bytes` (each ended by its zero byte) as the body handler feeds them
// while it reads the lines; the codes depend on the bytes alone, not on how they are split.
// False when a byte lies outside the mode's set; the stream is then not closed.
bool compressLzw(lzw::CompressorSet& compressors, std::ostream& out, std::uint16_t mode,
                 std::string_view bytes) {
  lzw::StringCompressor& engine = compressors.start(&out, mode);
  engine.encodeStrings(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (engine.status() != 0) return false;
  engine.finish();
  return true;
}

}  // namespace

void PayloadBatch::addJob(PayloadEngine engine, std::uint16_t mode) {
  jobs_.push_back(PayloadJob{engine, mode, input_.size(), 0});
}

void PayloadBatch::compress(lzw::CompressorSet& compressors) {
  MemoryBuffer buffer;
  std::ostream out(&buffer);
  std::unique_ptr<std::uint8_t[]>
      stream;  // an LZSS job's stream, before it is put behind its length
  std::size_t streamRoom = 0;
  std::size_t start = 0;
  const std::string_view input = input_.bytes();
  for (PayloadJob& job : jobs_) {
    const std::string_view bytes = input.substr(start, job.inputEnd - start);
    if (job.engine == PayloadEngine::kLzw) {
      faulted_ |= !compressLzw(compressors, out, job.mode, bytes);
    } else {
      compressLzss(buffer, bytes, stream, streamRoom);
    }
    job.payloadEnd = buffer.bytes().size();
    start = job.inputEnd;
  }
  // Past the data file guard the buffer refuses bytes, and the run reports the data file as
  // too large; any other failed write into memory is the heap's.
  if (out.bad() && !limitPassed()) throw std::bad_alloc();
  payloads_ = buffer.bytes();  // the buffer grows in large steps; this is the exact size
}

std::string_view PayloadBatch::payload(std::size_t k) const {
  const std::size_t start = k == 0 ? 0 : jobs_[k - 1].payloadEnd;
  return std::string_view(payloads_).substr(start, jobs_[k].payloadEnd - start);
}

}  // namespace mrnx::driver
