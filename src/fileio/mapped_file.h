// MappedFile: the bytes of an input file in bounded memory. A regular file is mapped, so
// its pages come from the file as they are read instead of a copy on the heap; anything else
// (a device, a pipe, standard input) is copied as it is read into a scratch file that has no
// name, and that is mapped, up to a limit the caller gives and refused beyond it. Used by
// mrnxtool to open data files.
#ifndef MRNX_FILEIO_MAPPED_FILE_H_
#define MRNX_FILEIO_MAPPED_FILE_H_

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "fileio/file_handle.h"

namespace mrnx::fileio {

enum class MapResult { kOk, kCannotRead, kTooLarge };

// Reads up to `size` bytes of a stream into `into` and sets *got (0 at its end). False at a
// read error, with errno telling why.
using ChunkReader = std::function<bool(std::uint8_t* into, std::size_t size, std::size_t* got)>;

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // Opens `path` holding at most `limit` bytes. kCannotRead sets *error to the system's
  // error number; kTooLarge means the file holds more than `limit` bytes.
  [[nodiscard]] MapResult open(const std::string& path, std::uint64_t limit, int* error);

  // Takes every byte `read` gives, at most `limit` of them, as the file's, with the results
  // of open(). Memory stays at one chunk: the bytes go to a scratch file (a run of zeros
  // takes no space there), or to memory only where no scratch file can be made.
  [[nodiscard]] MapResult readStream(const ChunkReader& read, std::uint64_t limit, int* error);

  // Takes bytes already in memory (a test's bytes) as the file's.
  void adopt(std::vector<std::uint8_t> bytes);

  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  void release();
  // Maps `size` bytes of `file` (kept open while mapped); false when it cannot be mapped.
  bool map(FileHandle* file, std::uint64_t size);

  const void* mapping_ = nullptr;  // the platform's mapping, if the file is mapped
  std::size_t mappedSize_ = 0;
  FileHandle mappedFile_;           // the file behind the mapping
  std::vector<std::uint8_t> read_;  // bytes adopted or held in memory
  std::span<const std::uint8_t> bytes_;
};

}  // namespace mrnx::fileio

#endif  // MRNX_FILEIO_MAPPED_FILE_H_
