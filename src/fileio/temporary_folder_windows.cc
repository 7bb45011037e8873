// The temporary folder on Windows: CreateDirectoryW with a fresh name of fixed length,
// MoveFileExW to move, DeleteFileW and RemoveDirectoryW to remove, all by wide and, when
// long, prefixed names.
#include <windows.h>

#include <new>
#include <random>

#include "fileio/signal_cleanup.h"
#include "fileio/temporary_folder.h"
#include "fileio/windows_path.h"

namespace mrnx::fileio {
namespace {

constexpr int kNameAttempts = 16;

std::string besideName(const std::string& target) {
  static std::random_device device;
  static std::mt19937_64 engine(device());
  static const char kHex[] = "0123456789abcdef";
  std::string name = platform::folderPrefix(target) + ".mrnx-";
  std::uint64_t bits = engine();
  for (int i = 0; i < 12; ++i, bits >>= 4) name += kHex[bits & 15];
  name += ".tmp";
  return name;
}

bool moveName(const std::string& from, const std::string& to, DWORD flags) {
  return MoveFileExW(platform::widePath(from).c_str(), platform::widePath(to).c_str(), flags) != 0;
}

}  // namespace

TemporaryFolder::~TemporaryFolder() { removeAll(); }

void TemporaryFolder::removeAll() {
  if (folder_.empty()) return;
  for (const std::string& file : files_) DeleteFileW(platform::widePath(file).c_str());
  RemoveDirectoryW(platform::widePath(folder_).c_str());
  watchFolder(nullptr, nullptr);
  folder_.clear();
}

bool TemporaryFolder::create(const std::string& target, const std::vector<std::string>& names) {
  removeAll();
  installSignalCleanup();
  names_ = names;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string folder = besideName(target);
    files_.clear();
    for (const std::string& name : names) files_.push_back(folder + "\\" + name);
    watched_.clear();
    for (const std::string& file : files_) watched_.push_back(file.c_str());
    watched_.push_back(nullptr);
    folder_ = std::move(folder);
    watchFolder(folder_.c_str(), watched_.data());
    if (CreateDirectoryW(platform::widePath(folder_).c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    watchFolder(nullptr, nullptr);
    folder_.clear();
    if (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY) throw std::bad_alloc();
    if (error != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

bool TemporaryFolder::moveTo(const std::string& target) {
  // An empty folder of the target's name gives way first, as rename() lets it on POSIX.
  RemoveDirectoryW(platform::widePath(target).c_str());
  if (folder_.empty() || !moveName(folder_, target, MOVEFILE_WRITE_THROUGH)) return false;
  watchFolder(nullptr, nullptr);
  folder_.clear();
  return true;
}

bool TemporaryFolder::moveFile(std::size_t i, const std::string& target) {
  const std::string to = target + "\\" + names_[i];
  return !folder_.empty() &&
         moveName(files_[i], to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

}  // namespace mrnx::fileio
