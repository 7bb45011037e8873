// The common lines the one-pass route reads straight from the text, against the two passes:
// lines of every common kind at the longest a line may be and around it, far from the end of
// the text and near it, are taken or refused alike by both routes.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "one_pass_fixture.h"

namespace mrnx::driver {
namespace {

// The common lines the route reads straight from the text, at the longest a line may be and
// one byte past it, far from the end of the text and near it: both routes take or refuse the
// same lines.
TEST_F(OnePassTest, BothRoutesReadCommonLinesUpToTheLongestLine) {
  const auto values = [](const char* keyword, std::size_t length) {
    std::string line = keyword;
    while (line.size() + 2 <= length) line += " 7";
    if (line.size() < length) line += "0";  // the last value takes the odd byte
    return line;
  };
  const auto quoted = [](std::size_t length) {
    return "STRING \"" + std::string(length - 9, 'q') + "\"";
  };
  // A FORMAT line of CHAR and INT fields, and a DATA line of as many values.
  const auto fields = [](std::size_t length) {
    std::size_t ints = 0;
    while ((length - 6 - 4 * ints) % 5 != 0) ++ints;
    std::string format = "FORMAT";
    std::string data = "DATA";
    for (std::size_t n = 0; n < ints + (length - 6 - 4 * ints) / 5; ++n) {
      format += n < ints ? " INT" : " CHAR";
      data += " 7";
    }
    return format + "\n" + data + "\n";
  };
  for (const std::size_t length : {86u, 87u, 88u, 89u, 90u}) {
    // One line at a time: the first line too long is the one both routes report.
    const std::string subentries[] = {"SUBENTRY RAWDATA\n" + values("DB", length) + "\nENDSUB\n",
                                      "SUBENTRY RAWDATA\n" + values("DW", length) + "\nENDSUB\n",
                                      "SUBENTRY RAWDATA\n" + values("DDU", length) + "\nENDSUB\n",
                                      "SUBENTRY STRING\n" + quoted(length) + "\nENDSUB\n",
                                      "SUBENTRY FORMATTED\n" + fields(length) + "ENDSUB\n"};
    for (const std::string& subentry : subentries) {
      for (const bool nearEnd : {false, true}) {
        std::string def = "ENTRY\n" + subentry + "ENDENT\n";
        if (!nearEnd) {
          for (int i = 0; i < 8; ++i) def += "ENTRY\nSUBENTRY STRING\nSTRING {}\nENDSUB\nENDENT\n";
        }
        write("in.def", def);
        expectSameRuns({"-iin.def", "-oout.dat"}, subentry);
      }
    }
  }
}

}  // namespace
}  // namespace mrnx::driver
