// The Windows counterpart of the output target's signal tests. Windows ends a process without
// running a handler of its own; the temporary file is marked for deletion when it is made,
// so the system removes it with the process however it ends.
#include <gtest/gtest.h>

#include "tests/fileio/output_target_fixture.h"

namespace mrnx::fileio {
namespace {

TEST_F(OutputTargetTest, InterruptingSignalsRemoveTheNamedTemporary) {
  GTEST_SKIP() << "no POSIX signals on Windows; the temporary file is deleted with its handle "
                  "(WindowsFilesTest.EndedCompilerLeavesNoTemporaryFile)";
}

}  // namespace
}  // namespace mrnx::fileio
