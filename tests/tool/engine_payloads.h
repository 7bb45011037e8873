// Compressed payloads for the decompile tests: as the compiler's engines write them, and
// coded otherwise (LZSS literals only, LZW one code per byte or matches cut short), which
// decode to the same bytes but are not what the compiler writes for them.
#ifndef MRNX_TESTS_TOOL_ENGINE_PAYLOADS_H_
#define MRNX_TESTS_TOOL_ENGINE_PAYLOADS_H_

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "lzss/block_compressor_x.h"
#include "lzw/compression_engine.h"
#include "lzw/string_compressor.h"
#include "tests/reader/data_file_builder.h"

namespace mrnx::testing {

// The compiler's LZW payload of `strings`, each ended by its zero byte, fed string by string.
inline Bytes compilerLzw(std::uint16_t mode, const Bytes& strings) {
  std::ostringstream out;
  lzw::StringCompressor engine(&out, mode);
  std::string text;
  for (std::uint8_t b : strings) {
    if (b != 0) {
      text += static_cast<char>(b);
      continue;
    }
    engine.encodeString(text);
    text.clear();
  }
  engine.finish();
  return bytesOf(out.str());
}

// The compiler's LZSS payload of `bytes`.
inline Bytes compilerLzss(const Bytes& bytes) {
  std::ostringstream out;
  lzss::BlockCompressorX block(&out);
  for (std::uint8_t b : bytes) {
    if (!block.appendByte(b)) return {};
  }
  block.compress();
  return bytesOf(out.str());
}

// An LZSS payload of `bytes` made of literal tokens only.
inline Bytes lzssLiterals(const Bytes& bytes) {
  Bytes payload;
  DataFileBuilder::put32(&payload, static_cast<std::uint32_t>(bytes.size()));
  std::uint32_t bits = 0;
  int count = 0;
  for (std::uint8_t b : bytes) {
    bits |= std::uint32_t{b} << (count + 1);  // flag 0, then the byte
    count += 9;
    while (count >= 8) {
      payload.push_back(static_cast<std::uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) payload.push_back(static_cast<std::uint8_t>(bits));
  return payload;
}

// An LZW payload of `bytes` with one code per byte, the dictionary kept in step as a decoder
// keeps it, so it decodes to `bytes`.
class OneCodePerByte : public lzw::CompressionEngine {
 public:
  explicit OneCodePerByte(std::uint16_t mode) : CompressionEngine(mode) {}
  Bytes code(const Bytes& bytes) {
    payload_.clear();
    DataFileBuilder::put32(&payload_, static_cast<std::uint32_t>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      putCode(topLevelNode(bytes[i]), i + 1 == bytes.size());
      learnByte(bytes[i]);
    }
    return payload_;
  }

 protected:
  std::uint8_t getByte() override { return 0; }
  void putByte(std::uint8_t b) override { payload_.push_back(b); }

 private:
  Bytes payload_;
};

// An LZW payload of `bytes` made as the encoder makes it, but with some matches cut short
// at random: it decodes to `bytes`, and where a match was cut it is not the compiler's.
class CutMatches : public lzw::CompressionEngine {
 public:
  CutMatches(std::uint16_t mode, std::uint32_t seed) : CompressionEngine(mode), rng_(seed) {}
  Bytes code(const Bytes& bytes) {
    payload_.clear();
    DataFileBuilder::put32(&payload_, static_cast<std::uint32_t>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
      const lzw::CompNode* node = topLevelNode(bytes[i]);
      std::size_t length = 1;
      while (i + length < bytes.size()) {
        const lzw::CompNode* child = findChild(node, bytes[i + length]);
        if (child == nullptr) break;
        node = child;
        ++length;
      }
      for (std::size_t cut = length > 1 && rng_() % 4 == 0 ? 1 + rng_() % (length - 1) : 0; cut > 0;
           --cut, --length) {
        node = nodeForCode(node->parent);
      }
      putCode(node, i + length == bytes.size());
      for (std::size_t k = 0; k < length; ++k) learnByte(bytes[i + k]);
      i += length;
    }
    return payload_;
  }

 protected:
  std::uint8_t getByte() override { return 0; }
  void putByte(std::uint8_t b) override { payload_.push_back(b); }

 private:
  std::mt19937 rng_;
  Bytes payload_;
};

}  // namespace mrnx::testing

#endif  // MRNX_TESTS_TOOL_ENGINE_PAYLOADS_H_
