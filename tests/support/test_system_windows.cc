// The test system's queries on Windows.
#include <windows.h>

#include "tests/support/test_system.h"

namespace mrnx::test_system {

std::size_t longestFileName(const std::filesystem::path& folder) {
  // The volume is named by its root, "C:\" for a folder on drive C.
  const std::wstring root = std::filesystem::absolute(folder).root_path().wstring();
  DWORD longest = 0;
  if (!GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, &longest, nullptr, nullptr, 0)) {
    return 0;
  }
  return longest;
}

}  // namespace mrnx::test_system
