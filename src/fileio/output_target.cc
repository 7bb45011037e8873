// The output target's decisions: which of the three ways a name is written, and the order of
// writing, syncing and naming. The platform calls are in output_platform_*.cc.
#include "fileio/output_target.h"

#include "fileio/signal_cleanup.h"

namespace mrnx::fileio {

namespace p = platform;

namespace {

bool writeBoth(p::Handle file, std::string_view head, std::string_view rest) {
  return p::writeAll(file, head) && p::writeAll(file, rest);
}

}  // namespace

OutputTarget::~OutputTarget() { release(); }

void OutputTarget::release() {
  if (file_ != p::kNoHandle) static_cast<void>(p::closeFile(file_));
  file_ = p::kNoHandle;
  if (!tempName_.empty()) p::removeFile(tempName_);
  tempName_.clear();
  mode_ = Mode::kNone;
}

bool OutputTarget::open(const std::string& path) {
  release();
  if (path.empty()) return false;
  installSignalCleanup();
  p::OutputName name;
  if (!p::resolveName(path, &name)) return false;
  finalPath_ = name.path;
  replacesFile_ = name.kind == p::NameKind::kRegular;
  if (name.kind != p::NameKind::kMissing) {
    // Opening for writing neither cuts nor creates, but fails without write permission, as
    // the open of the run would.
    file_ = p::openExisting(finalPath_);
    if (file_ == p::kNoHandle) return false;
    if (name.kind == p::NameKind::kOther || name.shared) {
      mode_ = name.kind == p::NameKind::kOther ? Mode::kStraight : Mode::kInPlace;
      return true;
    }
  }
  bool denied = false;
  p::Handle temp = p::createTemporary(finalPath_, &tempName_, &denied);
  if (temp == p::kNoHandle) {
    // A writable file in a folder that takes no new file is still written, in place.
    if (file_ != p::kNoHandle && denied) {
      mode_ = Mode::kInPlace;
      return true;
    }
    release();
    return false;
  }
  if (file_ != p::kNoHandle) static_cast<void>(p::closeFile(file_));
  file_ = temp;
  mode_ = Mode::kReplace;
  return true;
}

bool OutputTarget::commitNamed(std::string_view head, std::string_view rest) {
  // An unnamed file that could not be given a name (no way to link it here): the bytes are
  // written once more, to a named temporary file.
  bool denied = false;
  const p::Handle temp = p::createTemporary(finalPath_, &tempName_, &denied, false);
  if (temp == p::kNoHandle) return false;
  if (replacesFile_) p::copyOwnerAndMode(temp, finalPath_);
  if (!writeBoth(temp, head, rest) || !p::syncFile(temp)) {
    static_cast<void>(p::closeFile(temp));
    return false;
  }
  const bool ok = p::publish(temp, tempName_, finalPath_);
  tempName_.clear();
  return ok;
}

bool OutputTarget::commit(std::string_view head, std::string_view rest) {
  bool ok = false;
  switch (mode_) {
    case Mode::kNone: return false;
    case Mode::kStraight: ok = writeBoth(file_, head, rest); break;
    case Mode::kInPlace:
      ok = writeBoth(file_, head, rest) && p::truncate(file_, head.size() + rest.size()) &&
           p::syncFile(file_);
      break;
    case Mode::kReplace: {
      if (replacesFile_) p::copyOwnerAndMode(file_, finalPath_);
      if (!writeBoth(file_, head, rest) || !p::syncFile(file_)) break;
      const p::Handle temp = file_;
      file_ = p::kNoHandle;
      const bool unnamed = tempName_.empty();
      ok = p::publish(temp, tempName_, finalPath_);
      tempName_.clear();
      if (!ok && unnamed) ok = commitNamed(head, rest);
      if (ok) p::syncFolderOf(finalPath_);
      break;
    }
  }
  if (file_ != p::kNoHandle) {
    ok = p::closeFile(file_) && ok;
    file_ = p::kNoHandle;
  }
  release();
  return ok;
}

}  // namespace mrnx::fileio
