// The platform's part of MappedFile: opening an input file and telling a regular file from a
// stream, mapping an open file, and the scratch file a stream is kept in. One implementation
// per platform (mapped_file_posix.cc, mapped_file_windows.cc), chosen by CMake;
// mapped_file.cc holds the decisions and calls only these.
#ifndef MRNX_FILEIO_MAPPING_PLATFORM_H_
#define MRNX_FILEIO_MAPPING_PLATFORM_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "fileio/file_handle.h"

namespace mrnx::fileio::platform {

struct InputKind {
  bool regular = false;    // a regular file, whose size is known up front
  std::uint64_t size = 0;  // its size
};

// Opens `path` for reading in binary mode and says what it is. Null with the system's error
// number in *error when it cannot be opened or is a folder (EISDIR or the platform's own
// number for it); an exhausted heap throws std::bad_alloc.
[[nodiscard]] FileHandle openInput(const std::string& path, InputKind* kind, int* error);

// Maps the first `size` bytes (at least one) of the open file read-only. Null when the file
// cannot be mapped (a file system without mappings); an exhausted address space throws.
[[nodiscard]] const void* mapFile(std::FILE* file, std::size_t size);
void unmapFile(const void* mapping, std::size_t size);

// A new file that has no name in the system's temporary folder, open for reading and
// writing, and gone however the process ends. Null with *error when none can be made.
[[nodiscard]] FileHandle createScratch(int* error);

// Appends `size` bytes to the scratch file; false on any failed or short write.
[[nodiscard]] bool appendScratch(std::FILE* scratch, const std::uint8_t* bytes, std::size_t size);

// Moves the scratch file's position `count` bytes forward without writing, so that the bytes
// passed over read as zeros and, where the file system allows, take no space.
[[nodiscard]] bool skipForward(std::FILE* scratch, std::uint64_t count);

// Makes the scratch file exactly `size` bytes long, with every byte appended in it.
[[nodiscard]] bool finishScratch(std::FILE* scratch, std::uint64_t size);

}  // namespace mrnx::fileio::platform

#endif  // MRNX_FILEIO_MAPPING_PLATFORM_H_
