// The two recodings. LZSS: the compiler's FileCompressorX pulls its input from a decoder that
// reads the stored tokens one at a time, and every chunk it pulls goes to the sink first. LZW:
// the stored codes are decoded one at a time and the decoded bytes, gathered in batches, go to
// the sink and to the compiler's StringCompressor, string by string as pass two feeds it. Once
// the engine has written a byte other than the stored one, or the sink wants bytes only, the
// rest is only decoded.
#include "tool/payload_recoding.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "lzss/compression_engine_x.h"
#include "lzss/file_compressor_x.h"
#include "lzw/compression_engine.h"
#include "lzw/string_compressor.h"
#include "tool/small_lzw_recoding.h"
#include "tool/stream_comparison.h"

namespace mrnx::tool {
namespace {

constexpr std::size_t kHeader = datafile::kUncompressedLengthSize;
// Decoded LZW bytes go on in batches of about this size.
constexpr std::size_t kBatch = std::size_t{64} * 1024;

// The LZSS decoder pulled token by token: read() copies out decoded bytes, never more than
// the count. A token that cannot be read, or that runs past the count, ends it as faulted.
class TokenSource final : public lzss::CompressionEngineX {
 public:
  TokenSource(std::span<const std::uint8_t> stream, std::uint32_t count)
      : stream_(stream), count_(count) {
    bytesLeft = count;
    nextToken();
  }

  std::size_t read(std::uint8_t* dst, std::size_t max) {
    std::size_t n = 0;
    while (n < max && used_ < held_) {
      const std::size_t k = std::min<std::size_t>(max - n, held_ - used_);
      std::memcpy(dst + n, lookahead + used_, k);
      n += k;
      used_ += k;
      if (used_ == held_) nextToken();
    }
    return n;
  }
  // Every byte read and the count reached, or a fault.
  bool exhausted() const { return used_ == held_; }
  bool clean() const { return !faulted_ && produced_ == count_; }

  bool getByte(std::uint8_t& byte) override {
    if (next_ == stream_.size()) return false;
    byte = stream_[next_++];
    return true;
  }
  void putByte(std::uint8_t) override {}
  bool atEnd() override { return next_ == stream_.size(); }

 private:
  void nextToken() {
    used_ = held_ = 0;
    if (faulted_ || produced_ == count_) return;
    std::uint16_t n = 0;
    if (!decodeToken(n) || n > count_ - produced_) {
      faulted_ = true;
      return;
    }
    produced_ += n;
    held_ = n;
  }

  std::span<const std::uint8_t> stream_;
  std::size_t next_ = 0;  // the next stream byte
  std::uint32_t count_;
  std::uint32_t produced_ = 0;
  std::size_t held_ = 0;  // bytes of the last token, in the lookahead
  std::size_t used_ = 0;  // of which read() gave out these
  bool faulted_ = false;
};

// The compiler's LZSS compressor, fed from a TokenSource through the sink.
class RecodingCompressorX final : public lzss::FileCompressorX {
 public:
  RecodingCompressorX(std::ostream* out, TokenSource& source, const PieceSink& sink,
                      const StreamComparison& comparison)
      : FileCompressorX(out), source_(source), sink_(sink), comparison_(comparison) {}

  bool getByte(std::uint8_t& byte) override { return getBytes(&byte, 1) == 1; }
  bool atEnd() override { return !recoding_ || source_.exhausted(); }
  bool stopped() const { return stopped_; }
  bool recodedAll() const { return recoding_; }

 protected:
  std::size_t getBytes(std::uint8_t* dst, std::size_t max) override {
    if (!recoding_) return 0;
    const std::size_t n = source_.read(dst, max);
    if (n == 0) return 0;
    const Wanted wanted = sink_(std::span<const std::uint8_t>(dst, n));
    if (wanted == Wanted::kMore && !comparison_.differs()) return n;
    // The verdict is known: the rest is only decoded, for the sink.
    recoding_ = false;
    stopped_ = wanted == Wanted::kStop;
    while (!stopped_) {
      const std::size_t more = source_.read(dst, max);
      if (more == 0) break;
      stopped_ = sink_(std::span<const std::uint8_t>(dst, more)) == Wanted::kStop;
    }
    return 0;
  }

 private:
  TokenSource& source_;
  const PieceSink& sink_;
  const StreamComparison& comparison_;
  bool recoding_ = true;
  bool stopped_ = false;
};

Recoding recodeLzss(std::span<const std::uint8_t> payload, const PieceSink& sink) {
  Recoding result;
  StreamComparison comparison(payload, kHeader);
  std::ostream out(&comparison);
  // Both engines hold a 4 KiB window and more: on the heap.
  auto source =
      std::make_unique<TokenSource>(payload.subspan(kHeader), datafile::decodeLe32(payload.data()));
  auto compressor = std::make_unique<RecodingCompressorX>(&out, *source, sink, comparison);
  compressor->compress();
  result.stopped = compressor->stopped();
  result.decoded = !result.stopped && source->clean();
  if (result.decoded && compressor->recodedAll()) result.same = comparison.finish();
  if (result.decoded && !result.same) result.differsAt = comparison.firstDifference();
  return result;
}

// The LZW decoder pulled code by code. next() gives the string of the next code, or nothing
// at the end of the count or at a fault.
class CodeSource final : public lzw::CompressionEngine {
 public:
  CodeSource(std::span<const std::uint8_t> codes, std::uint16_t mode, std::uint32_t count)
      : CompressionEngine(mode), codes_(codes) {
    setRemaining(count);
  }

  std::span<const std::uint8_t> next() {
    if (remaining() == 0) return {};
    if (codes_.size() * 8 - usedBits_ < codeWidth()) {
      faulted_ = true;
      return {};
    }
    usedBits_ += codeWidth();
    std::uint32_t length = 0;
    const std::uint8_t* text = decodeString(&length);
    if (text == nullptr) {
      faulted_ = true;
      return {};
    }
    return {text, length};
  }
  bool clean() const { return !faulted_ && remaining() == 0; }

 protected:
  std::uint8_t getByte() override { return next_ < codes_.size() ? codes_[next_++] : 0; }
  void putByte(std::uint8_t) override {}

 private:
  std::span<const std::uint8_t> codes_;
  std::size_t next_ = 0;
  std::size_t usedBits_ = 0;
  bool faulted_ = false;
};

// Feeds decoded bytes to the compiler's engine as pass two does, a string and its zero byte
// at a time; a string that runs on into the next batch is fed in parts, which writes the same
// codes. The count the engine keeps then falls short, but it is not compared.
void feedStrings(lzw::StringCompressor& engine, std::span<const std::uint8_t> bytes) {
  const auto* p = reinterpret_cast<const char*>(bytes.data());
  const char* end = p + bytes.size();
  while (p < end) {
    const auto* zero =
        static_cast<const char*>(std::memchr(p, 0, static_cast<std::size_t>(end - p)));
    if (zero == nullptr) {
      engine.encodeBytes(reinterpret_cast<const std::uint8_t*>(p),
                         static_cast<std::size_t>(end - p));
      return;
    }
    engine.encodeString(std::string_view(p, static_cast<std::size_t>(zero - p)));
    p = zero + 1;
  }
}

Recoding recodeLzw(std::uint16_t mode, std::span<const std::uint8_t> payload,
                   const PieceSink& sink) {
  Recoding result;
  StreamComparison comparison(payload, kHeader);
  std::ostream out(&comparison);
  auto engine = std::make_unique<lzw::StringCompressor>(&out, mode);
  auto source = std::make_unique<CodeSource>(payload.subspan(kHeader), mode,
                                             datafile::decodeLe32(payload.data()));
  bool recoding = true;
  bool endsString = true;  // the bytes so far end in a zero byte, or there are none
  std::vector<std::uint8_t> batch;
  batch.reserve(kBatch + 256);
  auto hand = [&] {
    const Wanted wanted = sink(batch);
    result.stopped = wanted == Wanted::kStop;
    recoding = recoding && wanted == Wanted::kMore;
    endsString = batch.back() == 0;
    if (recoding) feedStrings(*engine, batch);
    recoding = recoding && engine->status() == lzw::kStatusOk && !comparison.differs();
    batch.clear();
  };
  while (!result.stopped) {
    const std::span<const std::uint8_t> text = source->next();
    if (text.empty()) break;
    batch.insert(batch.end(), text.begin(), text.end());
    if (batch.size() >= kBatch) hand();
  }
  if (!result.stopped && !batch.empty()) hand();
  result.decoded = !result.stopped && source->clean();
  // The compiler feeds whole strings: bytes that do not end in a zero byte come from none.
  if (result.decoded && recoding && !endsString) {
    result.differsAt = payload.size();
    return result;
  }
  if (result.decoded && recoding) {
    engine->finish();
    result.same = comparison.finish();
  }
  if (result.decoded && !result.same) result.differsAt = comparison.firstDifference();
  return result;
}

}  // namespace

Recoding recodePayload(std::uint16_t typeCode, std::span<const std::uint8_t> payload,
                       const PieceSink& sink) {
  Recoding result;
  if (datafile::isLzw(typeCode) &&
      recodeSmallLzw(datafile::lzwMode(typeCode), payload, sink, &result)) {
    return result;
  }
  return recodePayloadByEngines(typeCode, payload, sink);
}

Recoding recodePayloadByEngines(std::uint16_t typeCode, std::span<const std::uint8_t> payload,
                                const PieceSink& sink) {
  if (datafile::isLzw(typeCode)) return recodeLzw(datafile::lzwMode(typeCode), payload, sink);
  return recodeLzss(payload, sink);
}

}  // namespace mrnx::tool
