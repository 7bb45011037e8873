// The string bodies, plain and compressed. STRING writes each string and its zero byte as its
// line is read. LZW kinds stream: each string is encoded as its line is read and codes reach
// the data file as matches end. STRCMPX collects its strings and compresses them all at
// ENDSUB. Every subentry gets a fresh engine; nothing carries over. When payloads are made on
// worker threads, both compressed kinds only gather their bytes here.
#include <cstring>

#include "driver/bodies.h"
#include "driver/data_file_writes.h"
#include "driver/deferred_payloads.h"
#include "driver/string_lines.h"
#include "lzss/string_compressor_x.h"
#include "lzw/char_class.h"
#include "lzw/string_compressor.h"

namespace mrnx::driver {
namespace {

class PlainStringSink final : public StringSink {
 public:
  explicit PlainStringSink(MemoryBuffer& data) : data_(data) {}
  void take(std::string_view text) override {
    writeBytes(data_, text.data(), text.size());
    writeByte(data_, 0);
  }

 private:
  MemoryBuffer& data_;
};

class LzwSink final : public StringSink {
 public:
  explicit LzwSink(lzw::StringCompressor& engine) : engine_(engine) {}
  void take(std::string_view text) override { engine_.encodeString(text); }

 private:
  lzw::StringCompressor& engine_;
};

class LzssSink final : public StringSink {
 public:
  explicit LzssSink(lzss::StringCompressorX& engine) : engine_(engine) {}
  void take(std::string_view text) override { engine_.appendString(text); }

 private:
  lzss::StringCompressorX& engine_;
};

// Gathers the strings of a deferred body, each with its zero byte, as its engine would be fed
// them. For an LZW kind it also finds, in reading order, a byte outside the mode's set: the
// byte that would set the engine's status.
class DeferredStringSink final : public StringSink {
 public:
  DeferredStringSink(OutputBlock& input, std::uint8_t classBit)
      : input_(input), classBit_(classBit) {}
  void take(std::string_view text) override {
    if (classBit_ != lzw::kClassAny) {
      for (char c : text)
        rejected_ |= (lzw::charClass[static_cast<std::uint8_t>(c)] & classBit_) == 0;
    }
    char* at = input_.room(text.size() + 1);
    if (!text.empty()) std::memcpy(at, text.data(), text.size());  // {} comes without storage
    at[text.size()] = '\0';
    input_.used(at + text.size() + 1);
  }
  bool rejected() const { return rejected_; }

 private:
  OutputBlock& input_;
  const std::uint8_t classBit_;
  bool rejected_ = false;
};

// The seeding mode of each LZW kind, as its written code gives it: STRCMP 0, STRCMPK 1,
// STRCMPT 2, STRCMPA 3.
std::uint16_t seedingMode(SubentryType type) {
  return datafile::lzwMode(datafile::codeOf(writtenType(type)));
}

// A string body whose engine runs on a worker: the bytes are gathered, the failures found here.
int deferStringBody(PassTwoContext& context, SubentryType type) {
  const bool lzw = type != SubentryType::kStrCmpX;
  DeferredStringSink sink(context.deferred->input(),
                          lzw ? lzw::classBitForMode(seedingMode(type)) : lzw::kClassAny);
  const int internalError = lzw ? kInternalLzwBody : kInternalLzssBody;
  if (int rc = readStringBody(context, sink, internalError); rc != kExitOk) return rc;
  if (sink.rejected()) return context.fail(Fault::kCompressionError, -1);
  context.deferred->submit(lzw ? PayloadEngine::kLzw : PayloadEngine::kLzss,
                           lzw ? seedingMode(type) : 0, writePosition(context.data));
  return kExitOk;
}

}  // namespace

int writeStringBody(PassTwoContext& context) {
  PlainStringSink sink(context.data);
  return readStringBody(context, sink, kInternalStringBody);
}

int writeLzwStringBody(PassTwoContext& context, SubentryType type) {
  if (context.deferred != nullptr) return deferStringBody(context, type);
  lzw::StringCompressor& engine = context.lzwCompressors.start(&context.stream, seedingMode(type));
  LzwSink sink(engine);
  if (int rc = readStringBody(context, sink, kInternalLzwBody); rc != kExitOk) return rc;
  if (engine.status() != 0) {
    // The checker has located every byte outside the kind's set; the stream is not closed.
    return context.fail(Fault::kCompressionError, -1);
  }
  engine.finish();
  return kExitOk;
}

int writeLzssStringBody(PassTwoContext& context) {
  if (context.deferred != nullptr) return deferStringBody(context, SubentryType::kStrCmpX);
  lzss::StringCompressorX engine(&context.stream);
  LzssSink sink(engine);
  if (int rc = readStringBody(context, sink, kInternalLzssBody); rc != kExitOk) return rc;
  engine.compress();
  return kExitOk;
}

}  // namespace mrnx::driver
