// OutputTarget: puts a finished file in place so that no damaged file is ever left under the
// output name. The name is followed as opening it for writing would follow it. A regular file
// (or a name not yet taken) is written to a temporary file in the same folder, unnamed where
// the system allows, and takes the name only when every byte is written and synced; an
// earlier file of that name stays byte for byte as it was on every failure, and keeps its
// mode and owner when replaced. A file with several hard links, or one whose folder takes no
// new file, is rewritten in place at the end so that every name sees the new bytes. Any other
// kind of output (/dev/null, a pipe, a terminal) is written straight. Used by mrnxc for the
// data file and by mrnxtool for every file it writes.
#ifndef MRNX_FILEIO_OUTPUT_TARGET_H_
#define MRNX_FILEIO_OUTPUT_TARGET_H_

#include <string>
#include <string_view>

#include "fileio/output_platform.h"

namespace mrnx::fileio {

class OutputTarget {
 public:
  OutputTarget() = default;
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;
  ~OutputTarget();  // discards the temporary file unless commit() succeeded

  // Prepares to write `path`. False exactly when opening `path` for writing would fail
  // (missing folder, no permission, a folder of that name, a link loop); nothing is created
  // or changed on disk either way. An exhausted heap throws std::bad_alloc.
  [[nodiscard]] bool open(const std::string& path);

  // Writes `bytes` as the whole file and puts it in place. False on any failed write, sync,
  // close or rename; the temporary file is then gone and an earlier file is unchanged.
  [[nodiscard]] bool commit(std::string_view bytes) { return commit(bytes, {}); }
  // The same for a file made of `head` followed by `rest`, written without joining them.
  [[nodiscard]] bool commit(std::string_view head, std::string_view rest);

 private:
  enum class Mode { kNone, kStraight, kInPlace, kReplace };

  void release();
  bool commitNamed(std::string_view head, std::string_view rest);

  Mode mode_ = Mode::kNone;
  platform::Handle file_ = platform::kNoHandle;  // the temporary file, or the file itself
  std::string finalPath_;                        // where the file goes
  std::string tempName_;                         // the temporary file's name, if it has one
  bool replacesFile_ = false;                    // a regular file of that name existed at open()
};

}  // namespace mrnx::fileio

#endif  // MRNX_FILEIO_OUTPUT_TARGET_H_
