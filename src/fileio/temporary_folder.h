// TemporaryFolder: a fresh folder made beside a target folder, in which a set of files is
// built and then moved into place, as a whole (when the target is missing or empty) or file
// by file in the caller's order. Whatever has not been moved is removed by the destructor,
// and by the signal cleanup if an interrupting signal ends the process first. Used by
// mrnxtool decompile, so that a failure never leaves a partial set of files.
#ifndef MRNX_FILEIO_TEMPORARY_FOLDER_H_
#define MRNX_FILEIO_TEMPORARY_FOLDER_H_

#include <string>
#include <vector>

namespace mrnx::fileio {

class TemporaryFolder {
 public:
  TemporaryFolder() = default;
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  // Makes a fresh folder beside `target` (whose parent folder must exist) for the files
  // `names` (bare file names). False when no folder can be made there.
  [[nodiscard]] bool create(const std::string& target, const std::vector<std::string>& names);

  // The path of names[i] inside the folder.
  const std::string& pathOf(std::size_t i) const { return files_[i]; }

  // Renames the whole folder to `target`, which must be missing or an empty folder.
  [[nodiscard]] bool moveTo(const std::string& target);

  // Moves names[i] into the folder `target`, over any file of that name.
  [[nodiscard]] bool moveFile(std::size_t i, const std::string& target);

 private:
  void removeAll();

  std::string folder_;                // empty once moved or removed
  std::vector<std::string> names_;    // bare names
  std::vector<std::string> files_;    // their paths inside the folder
  std::vector<const char*> watched_;  // the same, null-terminated, for the signal cleanup
};

}  // namespace mrnx::fileio

#endif  // MRNX_FILEIO_TEMPORARY_FOLDER_H_
