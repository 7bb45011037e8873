// The data file the one-pass route writes, against the two passes: the data file guard refuses
// the same files on both routes, and the entry blocks written ahead behind a guessed index,
// with or without compressed payloads among them, land where the two passes put them, with
// no temporary file left behind.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/ahead_writer.h"
#include "driver/deferred_payloads.h"
#include "driver/size_guard.h"
#include "one_pass_fixture.h"

namespace mrnx::driver {
namespace {

// The data file guard: a file past the limit is refused the same way by both routes, plain
// and compressed, and so is a compressed file whose payloads pass it.
TEST_F(OnePassTest, BothRoutesRefuseADataFilePastTheGuard) {
  for (const char* kind : {"RAWDATA", "RAWDATACOMPX"}) {
    std::string def = "ENTRY\nSUBENTRY STRCMP\nSTRING \"a few words\"\nENDSUB\n";
    def += std::string("SUBENTRY ") + kind + "\n";
    for (int i = 0; i < 40; ++i) def += "DD 1 2 3 " + std::to_string(i * 7919) + "\n";
    def += "ENDSUB\nENDENT\n";
    write("in.def", def);
    for (const std::uint64_t limit : {30u, 50u, 100u, 200u, 300u, 700u}) {
      setDataFileLimit(limit);
      expectSameRuns({"-iin.def", "-oout.dat"}, std::string(kind) + std::to_string(limit));
      setDataFileLimit(0);
    }
  }
}

// The blocks written ahead behind a guessed index: a guess too low (entries written in other
// cases or indented), right, or too high (an ENTRY line after the Ctrl-Z end of the text)
// moves them, or not, to the same data file the two passes write, handed off entry by entry
// or at the end, plain or with compressed payloads written among them batch by batch, on one
// thread or several; a file the route hands on after writing some blocks ahead is written
// afresh.
TEST_F(OnePassTest, BlocksWrittenAheadLandWhereTheTwoPassesPutThem) {
  const std::string entry = "SUBENTRY STRING\nSTRING \"some text\"\nENDSUB\nENDENT\n";
  const std::string packed =
      "SUBENTRY STRCMP\nSTRING \"packed\"\nENDSUB\nSUBENTRY RAWDATACOMPX\nDB 1 2 1 2\nENDSUB\n";
  const std::string cases[] = {
      "ENTRY\n" + entry + "entry\n" + entry + "  ENTRY\n" + entry + "Entry\r\n" + entry,
      "VERSION 3\r\nENTRY\r\n" + entry + "ENTRY\n" + entry + "ENTRY",
      "ENTRY\n" + entry + "\x1a" + "ENTRY\n" + entry + "ENTRY\n" + entry,
      "ENTRY\n" + entry + "ENTRY\n" + entry + "ENTRY\nSUBENTRY STRING\nSTRING \"open\"\n",
      // Blocks handed off until a compressed subentry, held from there on.
      "ENTRY\n" + entry + "ENTRY\nSUBENTRY STRCMP\nSTRING \"packed\"\nENDSUB\n" + entry +
          "ENTRY\nSUBENTRY RAWDATACOMPX\nDB 1 2 1 2 1 2\nENDSUB\nENDENT\n",
      // Compressed payloads behind a guess too low, too high, and a file handed on.
      "ENTRY\n" + packed + entry + "entry\n" + packed + entry + " ENTRY\n" + entry,
      "ENTRY\n" + packed + entry + "ENTRY\n" + entry + "\x1a" + "ENTRY\n" + entry,
      "ENTRY\n" + packed + entry + "ENTRY\n" + packed + "SUBENTRY STRCMPK\nSTRING lower\nENDSUB\n",
  };
  for (const std::string& text : cases) {
    std::string def;
    for (int i = 0; i < 40; ++i) def += text.substr(0, text.find('\x1a'));
    def += text;
    write("in.def", def);
    const Outcome two = compile({"-iin.def", "-oout.dat"}, Route::kTwoPasses, 1);
    for (const std::size_t step : {1, 0}) {
      for (const unsigned threads : {1u, 3u}) {
        setAheadStep(step);
        DeferredPayloads::setBatchSizeForTests(3, 64);
        const Outcome one = compile({"-iin.def", "-oout.dat"}, Route::kOnePassFirst, threads);
        DeferredPayloads::setBatchSizeForTests(0, 0);
        setAheadStep(0);
        EXPECT_EQ(one.rc, two.rc) << text;
        EXPECT_EQ(one.output, two.output) << text;
        EXPECT_TRUE(one.data == two.data) << text;
        // The fixture's include files, and no temporary file left behind.
        std::vector<std::string> expected = {"in.def", "include.txt", "upper.txt"};
        if (two.data != "none") expected.insert(expected.begin() + 2, "out.dat");
        EXPECT_EQ(files(), expected) << text;
      }
    }
  }
}

}  // namespace
}  // namespace mrnx::driver
