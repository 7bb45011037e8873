// The Windows stand-ins for the driver tests whose subject exists on POSIX systems only
// (interruption_test.cc, output_name_test.cc): each is reported as skipped with its reason.
// What Windows has instead is tested in windows_files_test.cc.
#include <gtest/gtest.h>

namespace mrnx::driver {
namespace {

TEST(InterruptionTest, SignalsAtEveryMomentLeaveOnlyTheEarlierFiles) {
  GTEST_SKIP()
      << "no POSIX signals on Windows; WindowsFilesTest.EndedCompilerLeavesNoTemporaryFile "
         "ends the compiler from outside instead";
}

TEST(InterruptionTest, FileSizeLimitIsAFailedWrite) {
  GTEST_SKIP() << "no file-size limit (setrlimit) on Windows";
}

TEST(OutputNameTest, LinksAreFollowedAsTheOpenWould) {
  GTEST_SKIP() << "symbolic links need a privilege on Windows and the runtime cannot make them";
}

TEST(OutputNameTest, PermissionsDecideAsTheOpenWould) {
  GTEST_SKIP() << "no POSIX modes on Windows; read-only and held outputs are tested instead";
}

}  // namespace
}  // namespace mrnx::driver
