// DataFile: a data file opened for reading, from disk or from memory. Opening checks the
// whole framing and refuses the first fault with a message naming the entry, the subentry
// and the byte offset; payloads are decoded on request. Used by mrnxtool and its tests.
#ifndef MRNX_READER_DATA_FILE_H_
#define MRNX_READER_DATA_FILE_H_

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fileio/mapped_file.h"
#include "reader/compressed_payload.h"
#include "reader/layout.h"
#include "reader/problem.h"

namespace mrnx::reader {

enum class OpenResult { kOk, kIoError, kMalformed };

class DataFile {
 public:
  DataFile() = default;

  // Takes the bytes of a data file. Returns false with the first fault in `error`.
  [[nodiscard]] static bool open(std::vector<std::uint8_t> bytes, DataFile* file,
                                 std::string* error);
  [[nodiscard]] static bool open(std::span<const std::uint8_t> bytes, DataFile* file,
                                 std::string* error);
  // Takes a mapped (or read) file.
  [[nodiscard]] static bool open(fileio::MappedFile mapped, DataFile* file, std::string* error);
  // Reads the file at `path` and opens it; tells a file that cannot be read (kIoError) from
  // one that is not a sound data file (kMalformed).
  [[nodiscard]] static OpenResult openPath(const std::string& path, DataFile* file,
                                           std::string* error);

  std::int32_t version() const { return layout_.version; }
  const std::vector<Entry>& entries() const { return layout_.entries; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  // Entry n or subentry n:k counted from 1; null when there is none.
  const Entry* findEntry(std::uint32_t n) const;
  const Subentry* findSubentry(std::uint32_t n, std::uint32_t k) const;

  // The L payload bytes as stored.
  std::span<const std::uint8_t> storedPayload(const Subentry& sub) const;
  // The payload as the compiler was fed it: the stored bytes for codes 0 and 1, the decoded
  // stream for compressed codes, exactly U bytes long. On failure `problem` says why.
  [[nodiscard]] bool decodedPayload(const Subentry& sub, std::vector<std::uint8_t>* out,
                                    Problem* problem) const;
  [[nodiscard]] bool decodedPayload(const Subentry& sub, std::vector<std::uint8_t>* out,
                                    std::string* error) const;
  // The same bytes handed to `sink` piece by piece, in memory that does not grow with the
  // payload. On failure the bytes handed on so far are to be dropped.
  [[nodiscard]] bool streamPayload(const Subentry& sub, const PayloadSink& sink,
                                   std::string* error) const;

 private:
  fileio::MappedFile storage_;
  std::span<const std::uint8_t> bytes_;  // the bytes of storage_
  Layout layout_;
};

// Maps a data file, or reads it when it is not a regular file (never more than a data file
// can hold); false with a message naming the reason.
[[nodiscard]] bool mapDataFile(const std::string& path, fileio::MappedFile* mapped,
                               std::string* error);

// The same for a stream read by `read` (standard input).
[[nodiscard]] bool readDataFileStream(const fileio::ChunkReader& read, fileio::MappedFile* mapped,
                                      std::string* error);

// Reads a whole file into `bytes`; false with a message naming the system's reason.
[[nodiscard]] bool readFileBytes(const std::string& path, std::vector<std::uint8_t>* bytes,
                                 std::string* error);

}  // namespace mrnx::reader

#endif  // MRNX_READER_DATA_FILE_H_
