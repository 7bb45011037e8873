// The anonymous temporary file of decompile, and the copy into the definition file.
#include "tool/spill_file.h"

#include <cerrno>
#include <new>
#include <vector>

namespace mrnx::tool {

bool SpillFile::open() {
  // tmpfile may fail without setting errno, so a stale ENOMEM would otherwise be thrown as
  // bad_alloc.
  errno = 0;
  file_.reset(std::tmpfile());
  if (file_ == nullptr && errno == ENOMEM) throw std::bad_alloc();
  return file_ != nullptr;
}

void SpillFile::write(std::string_view text) {
  if (failed_ || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file_.get()) != text.size()) failed_ = true;
}

bool SpillFile::copyTo(const std::string& path) {
  // Flushing first brings out late write errors before "wb" truncates whatever stands at `path`.
  if (failed_ || std::fflush(file_.get()) != 0 || std::fseek(file_.get(), 0, SEEK_SET) != 0) {
    return false;
  }
  std::unique_ptr<std::FILE, Close> out(std::fopen(path.c_str(), "wb"));
  if (out == nullptr) {
    if (errno == ENOMEM) throw std::bad_alloc();
    return false;
  }
  std::vector<char> piece(1 << 16);
  for (;;) {
    const std::size_t n = std::fread(piece.data(), 1, piece.size(), file_.get());
    if (n > 0 && std::fwrite(piece.data(), 1, n, out.get()) != n) return false;
    // A short read means end of file or a read error; ferror below tells which.
    if (n < piece.size()) break;
  }
  if (std::ferror(file_.get()) != 0) return false;
  // Closing writes the last buffered bytes and can fail; the Close deleter would drop that result,
  // hence release().
  return std::fclose(out.release()) == 0;
}

}  // namespace mrnx::tool
