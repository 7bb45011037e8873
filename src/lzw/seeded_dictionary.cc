// The four seeded dictionaries: every byte from 1 to 255 whose class has the mode's bit gets
// the next code, in ascending byte order, behind the root; the code width grows whenever the
// code just given is a power of two.
#include "lzw/seeded_dictionary.h"

#include <algorithm>
#include <array>

#include "lzw/char_class.h"

namespace mrnx::lzw {
namespace {

SeededDictionary seed(std::uint16_t mode) {
  SeededDictionary d;
  std::fill(std::begin(d.topLevel), std::end(d.topLevel), kNoNode);
  d.nodes.push_back(CompNode{kNoNode, 0, 0});
  d.topLevel[0] = 0;
  d.codeWidth = 0;
  const std::uint8_t classBit = classBitForMode(mode);
  for (int b = 1; b < 256; ++b) {
    if ((charClass[b] & classBit) == 0) continue;
    const auto code = static_cast<std::uint16_t>(d.nodes.size());
    d.nodes.push_back(CompNode{kNoNode, code, static_cast<std::uint8_t>(b)});
    d.topLevel[b] = code;
    if (code >= powersOfTwo[d.codeWidth]) ++d.codeWidth;
  }
  return d;
}

}  // namespace

const SeededDictionary& seededDictionary(std::uint16_t mode) {
  // Made on the first call from any thread; the language makes the others wait for it.
  static const std::array<SeededDictionary, 4> dictionaries = {seed(0), seed(1), seed(2), seed(3)};
  return dictionaries[mode <= 3 ? mode : 0];
}

}  // namespace mrnx::lzw
