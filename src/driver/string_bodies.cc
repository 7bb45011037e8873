// The string bodies, plain and compressed. STRING writes each string and its zero byte as its
// line is read. LZW kinds stream: each string is encoded as its line is read and codes reach
// the data file as matches end. STRCMPX collects its strings and compresses them all at
// ENDSUB. Every subentry gets a fresh engine; nothing carries over.
#include "deffile/record_list.h"
#include "driver/bodies.h"
#include "driver/data_file_writes.h"
#include "driver/string_lines.h"
#include "lzss/string_compressor_x.h"
#include "lzw/string_compressor.h"

namespace mrnx::driver {
namespace {

class PlainStringSink final : public StringSink {
 public:
  explicit PlainStringSink(std::ostream& data) : data_(data) {}
  void take(std::string_view text) override {
    writeBytes(data_, text.data(), text.size());
    data_.rdbuf()->sputc('\0');
  }

 private:
  std::ostream& data_;
};

class LzwSink final : public StringSink {
 public:
  explicit LzwSink(lzw::StringCompressor& engine) : engine_(engine) {}
  void take(std::string_view text) override { engine_.encodeString(text); }

 private:
  lzw::StringCompressor& engine_;
};

class StringListSink final : public StringSink {
 public:
  explicit StringListSink(deffile::RecordList<lzss::StringRecord>& list) : list_(list) {}
  void take(std::string_view text) override { list_.append().text = text; }

 private:
  deffile::RecordList<lzss::StringRecord>& list_;
};

// The seeding mode of each LZW kind, as its written code gives it: STRCMP 0, STRCMPK 1,
// STRCMPT 2, STRCMPA 3.
std::uint16_t seedingMode(SubentryType type) {
  return datafile::lzwMode(datafile::codeOf(writtenType(type)));
}

}  // namespace

int writeStringBody(PassTwoContext& context) {
  PlainStringSink sink(context.data);
  return readStringBody(context, sink, kInternalStringBody);
}

int writeLzwStringBody(PassTwoContext& context, SubentryType type) {
  lzw::StringCompressor engine(&context.data, seedingMode(type));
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
  deffile::RecordList<lzss::StringRecord> strings;
  StringListSink sink(strings);
  if (int rc = readStringBody(context, sink, kInternalLzssBody); rc != kExitOk) return rc;
  lzss::StringCompressorX engine(&context.data, strings.head());
  engine.compress();
  return kExitOk;
}

}  // namespace mrnx::driver
