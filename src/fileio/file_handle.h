// FileHandle: a C stream that closes itself, the one FILE* owner of both programs. Code that
// must know whether the close succeeded (a full disk shows up there) calls closeFile().
#ifndef MRNX_FILEIO_FILE_HANDLE_H_
#define MRNX_FILEIO_FILE_HANDLE_H_

#include <cstdio>
#include <memory>

namespace mrnx::fileio {

struct CloseFile {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

using FileHandle = std::unique_ptr<std::FILE, CloseFile>;

// Closes the stream now; false when flushing or closing it failed.
[[nodiscard]] inline bool closeFile(FileHandle& file) {
  return file == nullptr || std::fclose(file.release()) == 0;
}

}  // namespace mrnx::fileio

#endif  // MRNX_FILEIO_FILE_HANDLE_H_
