// Helpers shared by the LZW tests: an engine whose code bytes land in a vector, payload
// building through StringCompressor, hex text, and deterministic input generators that keep
// to a seeding mode's byte set (or leave it on purpose).
#ifndef MRNX_TESTS_LZW_TEST_SUPPORT_H_
#define MRNX_TESTS_LZW_TEST_SUPPORT_H_

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "lzw/compression_engine.h"

namespace mrnx::lzw::testing {

// An engine that collects its code bytes; for tests of the dictionary and the encoder.
class VectorEngine : public CompressionEngine {
 public:
  explicit VectorEngine(std::uint16_t mode) : CompressionEngine(mode) {}
  std::vector<std::uint8_t> out;

 protected:
  std::uint8_t getByte() override { return 0; }
  void putByte(std::uint8_t b) override { out.push_back(b); }
};

// The payload StringCompressor writes for `strings` (count, then codes).
std::vector<std::uint8_t> compressStrings(std::uint16_t mode,
                                          const std::vector<std::string>& strings);

// The payload for raw bytes, zero bytes ending strings; the last string may lack its zero.
std::vector<std::uint8_t> compressBytes(std::uint16_t mode, const std::vector<std::uint8_t>& bytes,
                                        std::uint16_t* status = nullptr);

std::string hex(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> unhex(const std::string& text);

// The bytes a mode seeds (byte 0 excluded).
std::vector<std::uint8_t> seededBytes(std::uint16_t mode);

// Generated inputs: zero-terminated strings over the mode's set, of the given total size.
//   shortStrings: many strings of 0-12 bytes from a small alphabet (lots of reuse).
//   longText: words from a fixed vocabulary, long lines, as a text file would give.
//   randomBytes: uniform over the mode's set, which fills the dictionary quickly.
std::vector<std::uint8_t> shortStrings(std::uint16_t mode, std::size_t size, std::uint32_t seed);
std::vector<std::uint8_t> longText(std::uint16_t mode, std::size_t size, std::uint32_t seed);
std::vector<std::uint8_t> randomBytes(std::uint16_t mode, std::size_t size, std::uint32_t seed);

}  // namespace mrnx::lzw::testing

#endif  // MRNX_TESTS_LZW_TEST_SUPPORT_H_
