// What the system running the tests is, for the few tests whose subject exists on one kind
// of system only (POSIX file modes, devices, symbolic links, a memory limit): they skip with
// their reason elsewhere, or check the counterpart that system has. One implementation of
// the queries per platform, chosen by CMake.
#ifndef MRNX_TESTS_SUPPORT_TEST_SYSTEM_H_
#define MRNX_TESTS_SUPPORT_TEST_SYSTEM_H_

#include <cstddef>
#include <filesystem>

namespace mrnx::test_system {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// The device that takes every byte written to it and keeps none.
inline constexpr const char* kNullDevice = kOnWindows ? "NUL" : "/dev/null";

// The longest file name (one part of a path) the file system of `folder` takes; 0 when the
// system does not say. In test_system_posix.cc and test_system_windows.cc.
std::size_t longestFileName(const std::filesystem::path& folder);

}  // namespace mrnx::test_system

#endif  // MRNX_TESTS_SUPPORT_TEST_SYSTEM_H_
