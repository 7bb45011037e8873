// POSIX names are bytes: std::fopen takes them as they are.
#include "fileio/open_stream.h"

namespace mrnx::fileio::platform {

std::FILE* openStream(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

}  // namespace mrnx::fileio::platform
