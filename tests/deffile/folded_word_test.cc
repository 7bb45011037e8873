// foldedWord against the plain byte-by-byte word: for every width from one to eight bytes and
// every byte value at every place, the word read in whole loads is the same.
#include "deffile/folded_word.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace mrnx::deffile {
namespace {

template <std::size_t n>
void expectPlainWords() {
  unsigned char text[16];
  for (int value = 0; value < 256; ++value) {
    for (std::size_t place = 0; place < n; ++place) {
      for (std::size_t i = 0; i < sizeof text; ++i)
        text[i] = static_cast<unsigned char>(i * 37 + 11);
      text[place] = static_cast<unsigned char>(value);
      std::uint64_t plain = 0;
      for (std::size_t i = 0; i < n; ++i) plain |= std::uint64_t(text[i]) << 8 * i;
      ASSERT_EQ(foldedWord<n>(reinterpret_cast<const char*>(text)), plain & 0xDFDFDFDFDFDFDFDFu)
          << n << " bytes, " << value << " at " << place;
    }
  }
}

TEST(FoldedWord, MatchesTheWordReadByteByByte) {
  [&]<std::size_t... n>(std::index_sequence<n...>) { (expectPlainWords<n + 1>(), ...); }
  (std::make_index_sequence<8>());
}

}  // namespace
}  // namespace mrnx::deffile
