// Whether two data files hold the same content: the same version, entries and subentries,
// and every payload decoding to the same bytes, however each was coded. Used by the fuzz
// targets that compare two ways of writing one data file.
#ifndef MRNX_FUZZ_SAME_CONTENT_H_
#define MRNX_FUZZ_SAME_CONTENT_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "reader/data_file.h"

namespace mrnx::fuzz {

// With `sameKinds`, every subentry must also have the same type code in both.
inline void requireSameContent(std::span<const std::uint8_t> first,
                               std::span<const std::uint8_t> second, bool sameKinds = false) {
  reader::DataFile a;
  reader::DataFile b;
  std::string error;
  require(reader::DataFile::open(first, &a, &error), "the first file opens");
  require(reader::DataFile::open(second, &b, &error), "the second file opens");
  require(a.version() == b.version(), "both files have the same version");
  require(a.entries().size() == b.entries().size(), "both files have the same entries");
  for (std::size_t e = 0; e < a.entries().size(); ++e) {
    const auto& subsA = a.entries()[e].subentries;
    const auto& subsB = b.entries()[e].subentries;
    require(subsA.size() == subsB.size(), "each entry has the same subentries in both");
    for (std::size_t k = 0; k < subsA.size(); ++k) {
      std::vector<std::uint8_t> decodedA;
      std::vector<std::uint8_t> decodedB;
      require(a.decodedPayload(subsA[k], &decodedA, &error), "a payload of the first file decodes");
      require(b.decodedPayload(subsB[k], &decodedB, &error),
              "a payload of the second file decodes");
      require(decodedA == decodedB, "both files hold the same payload bytes");
      require(!sameKinds || subsA[k].typeCode == subsB[k].typeCode, "both have the same kinds");
    }
  }
}

}  // namespace mrnx::fuzz

#endif  // MRNX_FUZZ_SAME_CONTENT_H_
