// MappedFile: the bytes of an input file in bounded memory. A regular file is mapped, so
// its pages come from the file as they are read instead of a copy on the heap; anything else
// (a device, a pipe) is read as a stream, up to a limit the caller gives, and refused beyond
// it. Used by mrnxtool to open data files.
#ifndef MRNX_FILEIO_MAPPED_FILE_H_
#define MRNX_FILEIO_MAPPED_FILE_H_

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace mrnx::fileio {

// Frees a block from malloc or realloc.
struct FreeBlock {
  void operator()(std::uint8_t* p) const { std::free(p); }
};

enum class MapResult { kOk, kCannotRead, kTooLarge };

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

  // Takes bytes already in memory (standard input, a test's bytes) as the file's.
  void adopt(std::vector<std::uint8_t> bytes);

  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  void release();
  void unmap();  // the platform's part of release()

  void* mapping_ = nullptr;  // the platform's mapping, if the file is mapped
  std::size_t mappedSize_ = 0;
  std::vector<std::uint8_t> read_;                  // bytes adopted
  std::unique_ptr<std::uint8_t, FreeBlock> block_;  // the bytes of a stream
  std::span<const std::uint8_t> bytes_;
};

}  // namespace mrnx::fileio

#endif  // MRNX_FILEIO_MAPPED_FILE_H_
