// Generators of the LZW benchmark inputs; a fixed seed makes every run measure the same bytes.
#include "bench_inputs.h"

#include <random>
#include <string>

namespace mrnx::lzw::bench {
namespace {

// Builds the benchmark's byte buffers in memory, each generator seeding its own local engine, so
// calls share no state and can come in any order. Text is assembled from the words below,
// respelled to suit the mode and closed line by line with a zero byte, while tables are packed
// field by field.
const char* const kWords[] = {
    "the",   "sword", "of",    "king",      "a",      "door",  "opens",  "north",  "to",
    "dark",  "hall",  "you",   "see",       "gold",   "coins", "and",    "an",     "old",
    "map",   "guard", "says",  "halt",      "who",    "goes",  "there",  "ring",   "magic",
    "spell", "fire",  "water", "stone",     "bridge", "river", "tower",  "wizard", "quest",
    "take",  "drop",  "look",  "inventory", "lamp",   "key",   "locked", "chest",  "empty",
};

// Shifts letters by the fixed distance from 'a' to 'A' without checking them, so `word` must be
// non-empty lowercase ASCII. Mode 3 capitalises each word because no separator marks where one
// starts.
std::string spell(std::uint16_t mode, const std::string& word, bool first) {
  std::string out = word;
  if (mode == 1) {
    for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
  } else if (first || mode == 3) {
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> textInput(std::uint16_t mode) {
  std::mt19937 rng(42);
  const std::size_t wordCount = sizeof(kWords) / sizeof(kWords[0]);
  std::vector<std::uint8_t> out;
  // The last line may overrun the target; the longest takes 195 bytes in mode 1: 15 words of 9
  // letters and 3 digits, 14 underscores and the zero.
  out.reserve(kInputSize + 256);
  while (out.size() < kInputSize) {
    std::string line;
    const int words = 4 + static_cast<int>(rng() % 12);
    for (int w = 0; w < words; ++w) {
      // Small word numbers come up far more often, as in real text.
      const std::size_t pick = (rng() % wordCount) * (rng() % wordCount) / wordCount;
      if (w > 0) line += mode == 1 ? "_" : mode == 3 ? "" : " ";
      line += spell(mode, kWords[pick], w == 0);
      if (mode == 1 && rng() % 5 == 0) line += std::to_string(rng() % 1000);
    }
    if (mode == 0 || mode == 2) line += (rng() % 4 == 0) ? "!" : ".";
    out.insert(out.end(), line.begin(), line.end());
    out.push_back(0);
  }
  return out;
}

std::vector<std::uint8_t> tableInput() {
  std::mt19937 rng(7);
  std::vector<std::uint8_t> out;
  out.reserve(kInputSize + 16);
  auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  std::uint32_t offset = 0x1000;
  // A record is 16 bytes, so 262144 of them fill 4 MiB exactly. The id keeps its low 16 bits and
  // restarts at 0 after 65536 records.
  for (std::uint32_t id = 0; out.size() < kInputSize; ++id) {
    put(id, 2);
    put(rng() % 12, 2);  // kind
    put(offset, 4);      // file offset, rising
    offset += 16 + rng() % 512;
    put(rng() % 100, 1);                         // level
    put((rng() % 8 == 0) ? 0x80 : 0, 1);         // flags
    put(rng() % 3 == 0 ? rng() % 60000 : 0, 2);  // price, often none
    put(0, 4);                                   // reserved
  }
  return out;
}

std::vector<std::uint8_t> randomInput() {
  std::mt19937 rng(3);
  std::vector<std::uint8_t> out(kInputSize);
  // Keeps the low eight bits of each 32-bit draw.
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

std::vector<std::uint8_t> runInput() { return std::vector<std::uint8_t>(kInputSize, 'A'); }

}  // namespace mrnx::lzw::bench
