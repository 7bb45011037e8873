// Where the bytes of a token were written on its line: quoted tokens count an escape as the
// two characters it was written with, plain tokens (even right after a closing quote) never do.
#include "check/kept_places.h"

#include <gtest/gtest.h>

namespace mrnx::testing {
namespace {

struct ByteCase {
  const char* line;
  int token;
  std::size_t index;
  int column;  // from 0
};

TEST(ByteColumnTest, CountsEscapesAsWritten) {
  const ByteCase kCases[] = {
      {"STRING \"a\\tb\"", 1, 0, 8},
      {"STRING \"a\\tb\"", 1, 1, 9},    // the escape, at its backslash
      {"STRING \"a\\tb\"", 1, 2, 11},   // after it
      {"X \"ab\"c^d", 2, 2, 8},         // a plain token right after a quote keeps its caret
      {"X 'it\\'s'", 1, 3, 7},          // an escaped quote inside single quotes
      {"X \"ab^", 1, 1, 4},             // a quote left open, ending in an escape of nothing
      {"X \"^A\" \"^B^C\"", 2, 1, 10},  // the second quoted token
      {"  X  plain", 1, 3, 8},
  };
  deffile::SymbolList none;
  for (const ByteCase& c : kCases) {
    deffile::LinePreparer line(c.line, none);
    ASSERT_EQ(line.readLine(), deffile::LineKind::kTaken) << c.line;
    EXPECT_EQ(check::byteColumn(line, c.token, c.index), c.column) << c.line << " #" << c.index;
  }
}

}  // namespace
}  // namespace mrnx::testing
