// OutputTarget: puts the finished data file in place so that no damaged file is ever left
// under the output name. A regular file (or a name not yet taken) is written to a uniquely
// named temporary file beside it and renamed over it only when the whole run succeeded; an
// earlier file of that name stays byte for byte as it was on every failure. Any other kind of
// output (/dev/null, a pipe, a terminal) is opened at once and written straight.
#ifndef MRNX_DRIVER_OUTPUT_TARGET_H_
#define MRNX_DRIVER_OUTPUT_TARGET_H_

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace mrnx::driver {

class OutputTarget {
 public:
  OutputTarget() = default;
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;
  ~OutputTarget();  // removes the temporary file unless commit() succeeded

  // Prepares to write `path`. False exactly when opening `path` for writing would fail
  // (missing folder, no permission, a folder of that name).
  [[nodiscard]] bool open(const std::string& path);

  // Writes `bytes` as the whole file and puts it in place. False on any failed write, flush,
  // close or rename; the temporary file is then removed.
  [[nodiscard]] bool commit(std::string_view bytes);

 private:
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, CloseFile> file_;
  std::filesystem::path finalPath_;  // where the file goes; empty when written straight
  std::filesystem::path tempPath_;   // the temporary file while it exists
  bool replacesFile_ = false;        // a regular file of that name existed at open()
};

}  // namespace mrnx::driver

#endif  // MRNX_DRIVER_OUTPUT_TARGET_H_
