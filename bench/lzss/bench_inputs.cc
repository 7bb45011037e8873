// Deterministic generators for the benchmark inputs. The text draws words with a skewed
// frequency from a fixed list and adds punctuation and line breaks, so common pairs and
// repeated phrases occur at rates like those of prose.
#include "bench_inputs.h"

#include <array>
#include <random>

namespace mrnx::lzss::bench {
namespace {

constexpr std::size_t kInputSize = 4 << 20;

constexpr const char* kWords[] = {
    "the",      "of",         "and",       "to",         "in",         "a",          "is",
    "that",     "for",        "it",        "as",         "was",        "with",       "be",
    "by",       "on",         "not",       "he",         "this",       "are",        "or",
    "his",      "from",       "at",        "which",      "but",        "have",       "an",
    "had",      "they",       "you",       "were",       "their",      "one",        "all",
    "we",       "can",        "her",       "has",        "there",      "been",       "if",
    "more",     "when",       "will",      "would",      "who",        "so",         "no",
    "data",     "file",       "entry",     "window",     "string",     "compress",   "record",
    "number",   "table",      "value",     "line",       "system",     "between",    "through",
    "because",  "under",      "before",    "after",      "should",     "could",      "people",
    "little",   "water",      "morning",   "evening",    "question",   "answer",     "country",
    "village",  "mountain",   "river",     "ancient",    "modern",     "history",    "journey",
    "silence",  "remember",   "together",  "beautiful",  "different",  "important",  "government",
    "children", "themselves", "something", "everything", "understand", "particular", "information"};

std::vector<std::uint8_t> text(std::mt19937& rng) {
  constexpr std::size_t kCount = sizeof kWords / sizeof kWords[0];
  std::vector<std::uint8_t> out;
  out.reserve(kInputSize + 32);
  std::size_t column = 0;
  bool capital = true;
  while (out.size() < kInputSize) {
    // Squaring a uniform draw favours the short, common words at the front of the list.
    const double u = std::uniform_real_distribution<double>(0, 1)(rng);
    const char* word = kWords[static_cast<std::size_t>(u * u * kCount)];
    for (const char* c = word; *c != 0; ++c) {
      out.push_back(static_cast<std::uint8_t>(capital && c == word ? *c - 32 : *c));
    }
    capital = false;
    column += std::char_traits<char>::length(word) + 1;
    const unsigned roll = rng() % 100;
    if (roll < 6) {
      out.push_back('.');
      capital = true;
    } else if (roll < 12) {
      out.push_back(',');
    }
    if (column > 70) {
      out.push_back('\n');
      column = 0;
    } else {
      out.push_back(' ');
    }
  }
  out.resize(kInputSize);
  return out;
}

// Records of four little-endian 16-bit fields with small values, as a formatted block holds.
std::vector<std::uint8_t> table(std::mt19937& rng) {
  std::vector<std::uint8_t> out;
  out.reserve(kInputSize);
  std::uint16_t id = 0;
  while (out.size() < kInputSize) {
    const std::array<std::uint16_t, 4> fields = {id++, static_cast<std::uint16_t>(rng() % 8),
                                                 static_cast<std::uint16_t>(rng() % 100),
                                                 static_cast<std::uint16_t>(rng() % 3 * 50)};
    for (std::uint16_t f : fields) {
      out.push_back(static_cast<std::uint8_t>(f));
      out.push_back(static_cast<std::uint8_t>(f >> 8));
    }
  }
  return out;
}

std::vector<std::uint8_t> randomOver(std::mt19937& rng, int alphabet) {
  std::vector<std::uint8_t> out(kInputSize);
  for (auto& b : out)
    b = static_cast<std::uint8_t>(alphabet == 256 ? rng() : 'a' + rng() % alphabet);
  return out;
}

// Lines of 63 times one letter, each followed by its zero byte, as an STRCMPX subentry whose
// strings come from a file of such lines holds them.
std::vector<std::uint8_t> lines() {
  std::vector<std::uint8_t> out(kInputSize, 'a');
  for (std::size_t i = 63; i < out.size(); i += 64) out[i] = 0;
  return out;
}

std::vector<BenchInput> makeInputs() {
  std::mt19937 rng(20261220);
  std::vector<BenchInput> inputs;
  inputs.push_back({"text", text(rng)});
  inputs.push_back({"table", table(rng)});
  inputs.push_back({"random", randomOver(rng, 256)});
  inputs.push_back({"two_letters", randomOver(rng, 2)});
  inputs.push_back({"one_byte", std::vector<std::uint8_t>(kInputSize, 'x')});
  inputs.push_back({"lines", lines()});
  return inputs;
}

}  // namespace

const BenchInput& benchInput(int index) {
  static const std::vector<BenchInput> inputs = makeInputs();
  return inputs[static_cast<std::size_t>(index)];
}

}  // namespace mrnx::lzss::bench
