// The test system's queries on POSIX systems.
#include <unistd.h>

#include "tests/support/test_system.h"

namespace mrnx::test_system {

std::size_t longestFileName(const std::filesystem::path& folder) {
  const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? static_cast<std::size_t>(longest) : 0;
}

}  // namespace mrnx::test_system
