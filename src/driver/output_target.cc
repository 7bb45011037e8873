// Temporary-file-then-rename output of the data file.
#include "driver/output_target.h"

#include <cerrno>
#include <random>

namespace mrnx::driver {
namespace fs = std::filesystem;

namespace {

std::string randomSuffix() {
  static std::random_device device;
  static std::mt19937_64 engine(device());
  static const char kHex[] = "0123456789abcdef";
  std::uint64_t bits = engine();
  std::string suffix;
  for (int i = 0; i < 12; ++i, bits >>= 4) suffix += kHex[bits & 15];
  return suffix;
}

}  // namespace

OutputTarget::~OutputTarget() {
  file_.reset();
  if (!tempPath_.empty()) {
    std::error_code ec;
    fs::remove(tempPath_, ec);
  }
}

bool OutputTarget::open(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    // A device, pipe or folder: open it as it is (a folder fails here).
    file_.reset(std::fopen(path.c_str(), "wb"));
    return file_ != nullptr;
  }
  // Write beside the real file when the name is a link to it, so the link survives.
  fs::path real = fs::is_symlink(fs::symlink_status(path, ec)) ? fs::weakly_canonical(path, ec)
                                                               : fs::path(path);
  if (ec) real = path;
  replacesFile_ = fs::exists(status);
  if (replacesFile_) {
    // Opening for update neither truncates nor creates, but fails without write permission.
    std::unique_ptr<std::FILE, CloseFile> probe(std::fopen(real.string().c_str(), "r+b"));
    if (probe == nullptr) return false;
  }
  fs::path folder = real.parent_path();
  for (int attempt = 0; attempt < 16 && file_ == nullptr; ++attempt) {
    std::string name(".");
    name += real.filename().string();
    name += ".tmp-";
    name += randomSuffix();
    fs::path candidate = folder / name;
    file_.reset(std::fopen(candidate.string().c_str(), "wbx"));
    if (file_ != nullptr) tempPath_ = candidate;
    if (file_ == nullptr && errno != EEXIST) break;
  }
  if (file_ == nullptr) return false;
  finalPath_ = real;
  return true;
}

bool OutputTarget::commit(std::string_view bytes) {
  if (file_ == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size();
  ok = std::fflush(file_.get()) == 0 && ok;
  ok = std::ferror(file_.get()) == 0 && ok;
  ok = std::fclose(file_.release()) == 0 && ok;
  if (!ok || finalPath_.empty()) return ok;
  std::error_code ec;
  // The temporary file was created as a new file would be; a replaced file keeps its mode.
  if (replacesFile_) fs::permissions(tempPath_, fs::status(finalPath_, ec).permissions(), ec);
  fs::rename(tempPath_, finalPath_, ec);
  if (ec) return false;
  tempPath_.clear();
  return true;
}

}  // namespace mrnx::driver
