// Helpers shared by the LZW tests.
#include "test_support.h"

#include <sstream>
#include <string_view>

#include "lzw/char_class.h"
#include "lzw/string_compressor.h"

namespace mrnx::lzw::testing {
namespace {

// Builds inputs and payloads for the LZW tests. The generators draw their nonzero bytes from
// seededBytes, and compressBytes cuts such input at its zero bytes and feeds the strings to a
// StringCompressor over an in-memory stream. Each generator seeds its own mt19937, whose sequence
// the C++ standard fixes, so equal arguments give equal bytes.
std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

std::vector<std::uint8_t> compressStrings(std::uint16_t mode,
                                          const std::vector<std::string>& strings) {
  std::ostringstream file;
  StringCompressor compressor(&file, mode);
  for (const std::string& s : strings) compressor.encodeString(s);
  compressor.finish();
  return bytesOf(file.str());
}

std::vector<std::uint8_t> compressBytes(std::uint16_t mode, const std::vector<std::uint8_t>& bytes,
                                        std::uint16_t* status) {
  std::ostringstream file;
  StringCompressor compressor(&file, mode);
  std::size_t start = 0;
  // Runs one step past the end so that a last string without its zero is still encoded: {'a', 0,
  // 'b'} gives "a" at i = 1 and "b" at i = 3. For {'a', 0} start already equals the size there, so
  // no extra empty string follows.
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() && start == i) break;
    if (i == bytes.size() || bytes[i] == 0) {
      compressor.encodeString(
          std::string_view(reinterpret_cast<const char*>(bytes.data()) + start, i - start));
      start = i + 1;
    }
  }
  // Taken before finish, which runs only on kStatusOk; after a failure the caller gets what had
  // reached the stream by then.
  if (status != nullptr) *status = compressor.status();
  if (compressor.status() == kStatusOk) compressor.finish();
  return bytesOf(file.str());
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += ' ';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

std::vector<std::uint8_t> unhex(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  std::istringstream in(text);
  // Unsigned, because >> into a uint8_t would read one character instead of a hex number.
  unsigned value = 0;
  while (in >> std::hex >> value) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

std::vector<std::uint8_t> seededBytes(std::uint16_t mode) {
  std::vector<std::uint8_t> set;
  const std::uint8_t bit = classBitForMode(mode);
  // An int, since a uint8_t counter could never reach 256 and end the loop.
  for (int b = 1; b < 256; ++b) {
    if (charClass[b] & bit) set.push_back(static_cast<std::uint8_t>(b));
  }
  return set;
}

std::vector<std::uint8_t> shortStrings(std::uint16_t mode, std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  const std::vector<std::uint8_t> set = seededBytes(mode);
  std::vector<std::uint8_t> alphabet;
  for (int i = 0; i < 5; ++i) alphabet.push_back(set[rng() % set.size()]);
  std::vector<std::uint8_t> out;
  // The size is checked only between strings, so the result can run up to 12 bytes past it.
  while (out.size() < size) {
    const std::size_t length = rng() % 13;
    for (std::size_t i = 0; i < length; ++i) out.push_back(alphabet[rng() % alphabet.size()]);
    out.push_back(0);
  }
  return out;
}

std::vector<std::uint8_t> longText(std::uint16_t mode, std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  const std::vector<std::uint8_t> set = seededBytes(mode);
  std::vector<std::vector<std::uint8_t>> words(300);
  for (auto& word : words) {
    const std::size_t length = 1 + rng() % 9;
    for (std::size_t i = 0; i < length; ++i) word.push_back(set[rng() % set.size()]);
  }
  std::vector<std::uint8_t> out;
  while (out.size() < size) {
    const std::size_t lineWords = 3 + rng() % 20;
    for (std::size_t w = 0; w < lineWords; ++w) {
      // Zipf-like choice: low word numbers come up far more often, as in real text.
      const std::size_t pick = (rng() % words.size()) * (rng() % words.size()) / words.size();
      // With 300 words the pick is at most 299 * 299 / 300 = 298, so it stays in range.
      out.insert(out.end(), words[pick].begin(), words[pick].end());
      if (w + 1 < lineWords) out.push_back(set[(w * 7) % set.size()]);
    }
    out.push_back(0);
  }
  return out;
}

std::vector<std::uint8_t> randomBytes(std::uint16_t mode, std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  const std::vector<std::uint8_t> set = seededBytes(mode);
  std::vector<std::uint8_t> out(size);
  // The last byte may be nonzero, which leaves the final string without its zero.
  for (auto& b : out) b = (rng() % 64 == 0) ? 0 : set[rng() % set.size()];
  return out;
}

}  // namespace mrnx::lzw::testing
