// Streams for the MappedFile tests: bytes with long runs of zeros, handed out by a chunk
// reader in pieces of given sizes, failing on request.
#ifndef MRNX_TESTS_FILEIO_MAPPED_FILE_STREAM_H_
#define MRNX_TESTS_FILEIO_MAPPED_FILE_STREAM_H_

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "fileio/mapped_file.h"

namespace mrnx::fileio {

using Bytes = std::vector<std::uint8_t>;

// Hands out `bytes` in pieces of the sizes in `pieces`, in turn; a read error with EIO once
// `failAt` bytes are given.
inline ChunkReader reader(const Bytes& bytes, const std::vector<std::size_t>& pieces,
                          std::size_t failAt = SIZE_MAX) {
  auto at = std::make_shared<std::size_t>(0);
  auto turn = std::make_shared<std::size_t>(0);
  return
      [&bytes, pieces, failAt, at, turn](std::uint8_t* into, std::size_t size, std::size_t* got) {
        if (*at >= failAt) {
          errno = EIO;
          return false;
        }
        *got = std::min({size, bytes.size() - *at, pieces[(*turn)++ % pieces.size()]});
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(*at), *got, into);
        *at += *got;
        return true;
      };
}

// Random bytes with long runs of zeros, ending in one.
inline Bytes streamBytes() {
  std::mt19937 random(11);
  Bytes bytes;
  for (std::size_t run : {100u, 200000u, 70000u, 1u, 300000u}) {
    for (std::size_t i = 0; i < 5000; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
    bytes.insert(bytes.end(), run, 0);
  }
  return bytes;
}

}  // namespace mrnx::fileio

#endif  // MRNX_TESTS_FILEIO_MAPPED_FILE_STREAM_H_
