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

// Room for a job's codes before they are put behind their count, grown as jobs need.
class StreamRoom {
 public:
  std::uint8_t* get(std::size_t need) {
    if (size_ < need) {
      bytes_ = std::make_unique_for_overwrite<std::uint8_t[]>(need);
      size_ = need;
    }
    return bytes_.get();
  }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_ = 0;
};

// A payload as both engines' sinks write it: the 4-byte count of bytes fed (in 32 bits, as
// the engines keep it), then the codes from `stream` to `end`.
void putPayload(MemoryBuffer& out, std::size_t fed, const std::uint8_t* stream,
                const std::uint8_t* end) {
  char header[datafile::kLengthSize];
  datafile::encodeLe32(header, static_cast<std::uint32_t>(fed));
  out.append(header, sizeof header);
  out.append(reinterpret_cast<const char*>(stream), static_cast<std::size_t>(end - stream));
}

// An LZSS job. Most subentries are small enough for the small-block encoder; the engine codes
// the rest.
void compressLzss(MemoryBuffer& out, std::string_view bytes, StreamRoom& room) {
  std::uint8_t* stream = room.get(lzss::longestStream(bytes.size()));
  const auto* input = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint8_t* end;
  if (bytes.size() <= lzss::kSmallBlockLimit) {
    end = lzss::encodeSmallBlock(input, bytes.size(), stream);
  } else {
    SpanCompressorX engine(bytes, stream);
    engine.encode();
    end = engine.end();
  }
  putPayload(out, bytes.size(), stream, end);
}

// An LZW job: the strings of `bytes`, each ended by its zero byte, as the body handler feeds
// them while it reads the lines (the codes depend on the bytes alone, not on how they are
// split). Short inputs go through the small-input encoder, the rest through the thread's
// engine. False when a byte lies outside the mode's set; the payload is then of no use.
bool compressLzw(lzw::CompressorSet& compressors, MemoryBuffer& buffer, std::ostream& out,
                 std::uint16_t mode, std::string_view bytes, StreamRoom& room) {
  const auto* input = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() <= lzw::kSmallStringsLimit) {
    // Straight into the payloads: the count, then the codes. Near the data file limit the
    // codes are made aside and appended, which the buffer refuses past the limit.
    const std::size_t need = datafile::kLengthSize + lzw::longestSmallCodes(bytes.size());
    char* at = buffer.room(need);
    std::uint8_t* stream = at != nullptr
                               ? reinterpret_cast<std::uint8_t*>(at) + datafile::kLengthSize
                               : room.get(need);
    const std::uint8_t* end = compressors.smallEncoder().encode(mode, input, bytes.size(), stream);
    if (end == nullptr) return false;
    if (at == nullptr) {
      putPayload(buffer, bytes.size(), stream, end);
    } else {
      datafile::encodeLe32(at, static_cast<std::uint32_t>(bytes.size()));
      buffer.commit(static_cast<std::size_t>(reinterpret_cast<const char*>(end) - at));
    }
    return true;
  }
  lzw::StringCompressor& engine = compressors.start(&out, mode);
  engine.encodeStrings(std::span(input, bytes.size()));
  if (engine.status() != 0) return false;
  engine.finish();
  return true;
}

}  // namespace

void PayloadBatch::compress(lzw::CompressorSet& compressors) {
  MemoryBuffer buffer;
  std::ostream out(&buffer);
  StreamRoom room;
  std::size_t start = 0;
  const std::string_view input = input_.bytes();
  // Room for what short payloads mostly take, so that the buffer seldom grows: a code of at
  // most 12 bits a byte of input and each payload's count.
  buffer.presize(input.size() * 3 / 2 + jobs_.size() * (datafile::kLengthSize + 2));
  for (PayloadJob& job : jobs_) {
    const std::string_view bytes = input.substr(start, job.inputEnd - start);
    if (job.engine == PayloadEngine::kLzw) {
      faulted_ |= !compressLzw(compressors, buffer, out, job.mode, bytes, room);
    } else {
      compressLzss(buffer, bytes, room);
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
