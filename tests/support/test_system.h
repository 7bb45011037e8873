// What the system running the tests is, for the few tests whose subject exists on one kind
// of system only (POSIX file modes, devices, symbolic links, a memory limit): they skip with
// their reason elsewhere, or check the counterpart that system has.
#ifndef MRNX_TESTS_SUPPORT_TEST_SYSTEM_H_
#define MRNX_TESTS_SUPPORT_TEST_SYSTEM_H_

namespace mrnx::testing {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// The device that takes every byte written to it and keeps none.
inline constexpr const char* kNullDevice = kOnWindows ? "NUL" : "/dev/null";

}  // namespace mrnx::testing

#endif  // MRNX_TESTS_SUPPORT_TEST_SYSTEM_H_
