// The temporary folder's logic: a fresh name beside the target, the list of files watched by
// the signal cleanup, moving and removing. The platform calls are in temporary_folder_*.cc.
#include "fileio/temporary_folder.h"

#include "fileio/folder_platform.h"
#include "fileio/signal_cleanup.h"
#include "fileio/temporary_name.h"

namespace mrnx::fileio {
namespace {

constexpr int kNameAttempts = 16;

}  // namespace

TemporaryFolder::~TemporaryFolder() { removeAll(); }

void TemporaryFolder::removeAll() {
  if (folder_.empty()) return;
  for (const std::string& file : files_) platform::removeFileNow(file.c_str());
  platform::removeFolderNow(folder_.c_str());
  watchFolder(nullptr, nullptr);
  folder_.clear();
}

bool TemporaryFolder::create(const std::string& target, const std::vector<std::string>& names) {
  removeAll();
  installSignalCleanup();
  names_ = names;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string folder = platform::folderPrefixOf(target) + temporaryName();
    files_.clear();
    for (const std::string& name : names) {
      files_.push_back(folder + platform::kFolderSeparator + name);
    }
    watched_.clear();
    for (const std::string& file : files_) watched_.push_back(file.c_str());
    watched_.push_back(nullptr);
    folder_ = std::move(folder);
    // Watched before it exists, so that no moment leaves it unwatched.
    watchFolder(folder_.c_str(), watched_.data());
    const platform::FolderMade made = platform::makeFolder(folder_);
    if (made == platform::FolderMade::kMade) return true;
    watchFolder(nullptr, nullptr);
    folder_.clear();
    if (made == platform::FolderMade::kRefused) return false;
  }
  return false;
}

bool TemporaryFolder::moveTo(const std::string& target) {
  if (folder_.empty() || !platform::moveFolder(folder_, target)) return false;
  watchFolder(nullptr, nullptr);
  folder_.clear();
  return true;
}

bool TemporaryFolder::moveFile(std::size_t i, const std::string& target) {
  const std::string to = target + platform::kFolderSeparator + names_[i];
  return !folder_.empty() && platform::replaceFile(files_[i], to);
}

}  // namespace mrnx::fileio
