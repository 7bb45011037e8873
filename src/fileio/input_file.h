// Opening and reading input files for both programs: an fopen that reports an exhausted heap
// as one (std::bad_alloc, the way every allocation failure surfaces), and the whole-file
// reader used for definition files and data files.
#ifndef MRNX_FILEIO_INPUT_FILE_H_
#define MRNX_FILEIO_INPUT_FILE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "fileio/file_handle.h"

namespace mrnx::fileio {

// std::fopen, except that a failure for want of memory throws std::bad_alloc instead of
// passing for a file that cannot be opened. Null for any other failure, errno telling why.
[[nodiscard]] FileHandle openFile(const std::string& path, const char* mode);

// Whether `path` names a regular file (after following symbolic links). Such a file has a
// size known up front and can be read whole; anything else (a device, a pipe) is a stream.
[[nodiscard]] bool isRegularFile(const std::string& path);

// Reads every byte of `path` into *bytes. False when the file cannot be opened or read (a
// folder opens but cannot be read), with the system's error number in *error when given.
[[nodiscard]] bool readWholeFile(const std::string& path, std::string* bytes, int* error = nullptr);
[[nodiscard]] bool readWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes,
                                 int* error = nullptr);

}  // namespace mrnx::fileio

#endif  // MRNX_FILEIO_INPUT_FILE_H_
