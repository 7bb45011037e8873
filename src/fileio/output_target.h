// OutputTarget: puts a finished file in place so that no damaged file is ever left under the
// output name. The name is followed as opening it for writing would follow it. A regular file
// (or a name not yet taken) is written to a temporary file in the same folder, unnamed where
// the system allows, and takes the name only when every byte is written and synced; an
// earlier file of that name stays byte for byte as it was on every failure, and keeps its
// mode and owner when replaced. A file with several hard links, or one whose folder takes no
// new file, is rewritten in place at the end so that every name sees the new bytes. Any other
// kind of output (/dev/null, a pipe, a terminal) is written straight. The bytes may be given
// whole or piece by piece as they are made. Used by mrnxc for the data file and by mrnxtool
// for every file it writes.
#ifndef MRNX_FILEIO_OUTPUT_TARGET_H_
#define MRNX_FILEIO_OUTPUT_TARGET_H_

#include <cstddef>
#include <cstdint>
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

  // Appends `bytes` to the file. A file that is replaced gets them in its temporary file,
  // out of sight until commit(); a file rewritten in place, a device or a pipe gets them at
  // once, so a caller whose bytes may yet turn out bad checks them first unless holdsBack().
  // A failed write is remembered and makes commit() fail.
  void write(std::string_view bytes);

  // Whether written bytes stay out of the output name until commit().
  bool holdsBack() const { return mode_ == Mode::kReplace; }

  // Only where holdsBack(), for a file written out of order: writes `bytes` at offset `at`
  // (the file grows to hold them; a failure is remembered as by write()), reads back `size`
  // written bytes at `at`, and cuts the file to `size` bytes. A file written this way takes
  // write() only after discard().
  void writeAt(std::uint64_t at, std::string_view bytes);
  [[nodiscard]] bool readAt(std::uint64_t at, char* into, std::size_t size);
  void cut(std::uint64_t size);

  // Only where holdsBack(): forces the bytes written so far to the device, so that commit()
  // has less to wait for. It may run on another thread while writeAt() goes on, and its
  // failure is the caller's to report: commit() may not see it again.
  [[nodiscard]] bool syncSoFar() const;

  // Throws away every byte written so far, to write the file afresh.
  void discard();

  // Puts the file written so far in place (a file rewritten in place is cut to its new
  // length). False on any failed write, sync, close or rename; the temporary file is then
  // gone and an earlier file that is replaced is unchanged.
  [[nodiscard]] bool commit();

  // Writes `bytes` as the whole file and puts it in place, as write() then commit().
  [[nodiscard]] bool commit(std::string_view bytes);

 private:
  enum class Mode { kNone, kStraight, kInPlace, kReplace };

  void release();
  bool copyToNamed();

  Mode mode_ = Mode::kNone;
  platform::Handle file_ = platform::kNoHandle;  // the temporary file, or the file itself
  std::string finalPath_;                        // where the file goes
  std::string tempName_;                         // the temporary file's name, if it has one
  bool replacesFile_ = false;                    // a regular file of that name existed at open()
  std::uint64_t written_ = 0;                    // the file's length so far
  bool failed_ = false;                          // a write failed
};

}  // namespace mrnx::fileio

#endif  // MRNX_FILEIO_OUTPUT_TARGET_H_
