// Windows streams are opened by wide name, so that a name longer than the classic limit
// reaches the file system with its \\?\ prefix.
#include <cstdio>
#include <string>

#include "fileio/open_stream.h"
#include "fileio/windows_path.h"

namespace mrnx::fileio::platform {

std::FILE* openStream(const std::string& path, const char* mode) {
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(widePath(path).c_str(), wideMode.c_str());
}

}  // namespace mrnx::fileio::platform
