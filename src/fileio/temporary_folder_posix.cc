// The temporary folder on POSIX systems: mkdir with a fresh name of fixed length, rename to
// move, unlink and rmdir to remove. The removal makes no allocation, so it is safe in the
// destructor while an exhausted heap unwinds the stack.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <random>

#include "fileio/signal_cleanup.h"
#include "fileio/temporary_folder.h"

namespace mrnx::fileio {
namespace {

constexpr int kNameAttempts = 16;

std::string besideName(const std::string& target) {
  static std::random_device device;
  static std::mt19937_64 engine(device());
  static const char kHex[] = "0123456789abcdef";
  std::size_t slash = target.find_last_of('/');
  std::string name = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  name += ".mrnx-";
  std::uint64_t bits = engine();
  for (int i = 0; i < 12; ++i, bits >>= 4) name += kHex[bits & 15];
  name += ".tmp";
  return name;
}

}  // namespace

TemporaryFolder::~TemporaryFolder() { removeAll(); }

void TemporaryFolder::removeAll() {
  if (folder_.empty()) return;
  for (const std::string& file : files_) unlink(file.c_str());
  rmdir(folder_.c_str());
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
    for (const std::string& name : names) files_.push_back(folder + "/" + name);
    watched_.clear();
    for (const std::string& file : files_) watched_.push_back(file.c_str());
    watched_.push_back(nullptr);
    folder_ = std::move(folder);
    watchFolder(folder_.c_str(), watched_.data());
    if (mkdir(folder_.c_str(), 0777) == 0) return true;
    const int error = errno;
    watchFolder(nullptr, nullptr);
    folder_.clear();
    if (error == ENOMEM) throw std::bad_alloc();
    if (error != EEXIST) return false;
  }
  return false;
}

bool TemporaryFolder::moveTo(const std::string& target) {
  if (folder_.empty() || std::rename(folder_.c_str(), target.c_str()) != 0) return false;
  watchFolder(nullptr, nullptr);
  folder_.clear();
  return true;
}

bool TemporaryFolder::moveFile(std::size_t i, const std::string& target) {
  const std::string to = target + "/" + names_[i];
  return !folder_.empty() && std::rename(files_[i].c_str(), to.c_str()) == 0;
}

}  // namespace mrnx::fileio
