// The output target's decisions: which of the three ways a name is written, and the order of
// writing, syncing and naming. The platform calls are in output_platform_*.cc.
#include "fileio/output_target.h"

#include "fileio/signal_cleanup.h"

namespace mrnx::fileio {

namespace p = platform;

OutputTarget::~OutputTarget() { release(); }

void OutputTarget::release() {
  if (file_ != p::kNoHandle) static_cast<void>(p::closeFile(file_));
  file_ = p::kNoHandle;
  if (!tempName_.empty()) p::removeFile(tempName_);
  tempName_.clear();
  mode_ = Mode::kNone;
  written_ = 0;
  failed_ = false;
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

void OutputTarget::write(std::string_view bytes) {
  if (mode_ == Mode::kNone || failed_ || bytes.empty()) return;
  if (p::writeAll(file_, bytes)) {
    written_ += bytes.size();
  } else {
    failed_ = true;
  }
}

void OutputTarget::writeAt(std::uint64_t at, std::string_view bytes) {
  if (mode_ != Mode::kReplace || failed_ || bytes.empty()) return;
  if (p::writeAt(file_, at, bytes)) {
    if (at + bytes.size() > written_) written_ = at + bytes.size();
  } else {
    failed_ = true;
  }
}

bool OutputTarget::readAt(std::uint64_t at, char* into, std::size_t size) {
  return mode_ == Mode::kReplace && !failed_ && at + size <= written_ &&
         p::readAt(file_, at, into, size);
}

void OutputTarget::cut(std::uint64_t size) {
  if (mode_ != Mode::kReplace || failed_ || size >= written_) return;
  if (p::truncate(file_, size)) {
    written_ = size;
  } else {
    failed_ = true;
  }
}

bool OutputTarget::syncSoFar() const { return mode_ == Mode::kReplace && p::syncFile(file_); }

void OutputTarget::discard() {
  if (mode_ != Mode::kReplace) return;
  failed_ = !p::truncate(file_, 0);
  written_ = 0;
}

bool OutputTarget::copyToNamed() {
  // An unnamed file that cannot be given a name here: its bytes are copied into a named
  // temporary file, which then stands in for it.
  bool denied = false;
  const p::Handle named = p::createTemporary(finalPath_, &tempName_, &denied, false);
  if (named == p::kNoHandle) return false;
  if (replacesFile_) p::copyOwnerAndMode(named, finalPath_);
  if (!p::copyContents(file_, named) || !p::syncFile(named)) {
    static_cast<void>(p::closeFile(named));
    return false;
  }
  static_cast<void>(p::closeFile(file_));
  file_ = named;
  return true;
}

bool OutputTarget::commit(std::string_view bytes) {
  write(bytes);
  return commit();
}

bool OutputTarget::commit() {
  bool ok = !failed_;
  switch (mode_) {
    case Mode::kNone: return false;
    case Mode::kStraight: break;
    case Mode::kInPlace: ok = ok && p::truncate(file_, written_) && p::syncFile(file_); break;
    case Mode::kReplace: {
      if (replacesFile_) p::copyOwnerAndMode(file_, finalPath_);
      ok = ok && p::syncFile(file_) &&
           (!tempName_.empty() || p::nameTemporary(file_, finalPath_, &tempName_) || copyToNamed());
      if (!ok) break;
      const p::Handle temp = file_;
      file_ = p::kNoHandle;
      ok = p::publish(temp, tempName_, finalPath_);
      tempName_.clear();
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
