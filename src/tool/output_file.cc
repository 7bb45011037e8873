// Temp-file-then-rename writing for the subcommands that create files. The temporary name is
// the real one with ".tmp" added, so it lies in the same folder and the rename stays atomic.
#include "tool/output_file.h"

#include <cerrno>
#include <cstring>

namespace mrnx::tool {

OutputFile::~OutputFile() {
  if (!tempPath_.empty()) {
    file_.reset();
    std::remove(tempPath_.c_str());
  }
}

bool OutputFile::open(const std::string& path, std::string* error) {
  path_ = path;
  tempPath_ = path + ".tmp";
  file_.reset(std::fopen(tempPath_.c_str(), "wb"));
  if (file_ == nullptr) {
    *error = std::strerror(errno);
    tempPath_.clear();
    return false;
  }
  return true;
}

bool OutputFile::write(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.empty()) return true;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size()) {
    *error = std::strerror(errno);
    return false;
  }
  return true;
}

bool OutputFile::write(std::string_view text, std::string* error) {
  return write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                             text.size()),
               error);
}

bool OutputFile::commit(std::string* error) {
  std::FILE* f = file_.release();
  if (std::fclose(f) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  tempPath_.clear();
  return true;
}

}  // namespace mrnx::tool
