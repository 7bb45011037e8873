// A scratch folder for the fuzz targets whose code opens files by name (include files, the
// output target, decompiled sets): the process moves into a new empty folder under the
// system's temporary folder once, and the folder goes with everything in it when the process
// ends. A target lets a fuzzed name reach the disk only when it names a file in that folder.
#ifndef MRNX_FUZZ_SCRATCH_FOLDER_H_
#define MRNX_FUZZ_SCRATCH_FOLDER_H_

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "fuzz_check.h"

namespace mrnx::fuzz {

namespace scratch_detail {

inline std::filesystem::path& folder() {
  static std::filesystem::path path;
  return path;
}

inline void removeFolder() {
  std::error_code ec;
  std::filesystem::current_path(std::filesystem::temp_directory_path(ec), ec);
  std::filesystem::remove_all(folder(), ec);
}

}  // namespace scratch_detail

// Enters the scratch folder, making it on the first call; returns its path.
inline const std::filesystem::path& enterScratchFolder() {
  std::filesystem::path& path = scratch_detail::folder();
  if (path.empty()) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
      const std::filesystem::path candidate = temp / ("mrnx-fuzz-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate, ec)) path = candidate;
    }
    require(!path.empty(), "the scratch folder can be made");
    std::atexit(scratch_detail::removeFolder);
  }
  std::filesystem::current_path(path);
  return path;
}

// Writes `bytes` as the file `name` of the current folder.
inline void writeScratchFile(const std::string& name, std::string_view bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  require(file.good(), "a scratch file can be written");
}

// Whether `name`, opened from the scratch folder, can only reach a file in it: a bare name,
// not empty, without a folder separator or a drive letter of any system.
inline bool staysInFolder(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\:") == std::string_view::npos;
}

}  // namespace mrnx::fuzz

#endif  // MRNX_FUZZ_SCRATCH_FOLDER_H_
