// The one-pass route's compressed payloads against the two passes: large files of every kind
// of subentry, whose payloads fill many batches that the workers compress in any order, sound
// or with a fault near the end, written at the end or piece by piece as each small batch is
// made, give the same run by both routes; and the route takes the sound file itself, on one
// thread and on several.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "driver/ahead_writer.h"
#include "driver/deferred_payloads.h"
#include "driver/one_pass.h"
#include "one_pass_fixture.h"

namespace mrnx::driver {
namespace {

// A file of every kind of subentry, thousands of them, which fill many payload batches that
// the workers compress in any order; `fault` spoils one line near its end.
std::string mixedFile(int entries, const std::string& fault) {
  std::mt19937 random(static_cast<unsigned>(entries));
  const auto value = [&random](int n) {
    return std::to_string(random() % static_cast<unsigned>(n));
  };
  std::string def = "VERSION 3\n";
  for (int i = 0; i < entries; ++i) {
    def += "ENTRY\nSUBENTRY STRCMP\nSTRING \"entry " + value(1000) + ", the door\"\nENDSUB\n";
    def += "SUBENTRY STRCMPK\nSTRING KEY_" + value(90) +
           "!\nSTRING #ROOM\nSTRFILE upper.txt\nENDSUB\n";
    def += "SUBENTRY STRCMPT\nSTRING \"A door opens (" + value(50) + ").\"\nENDSUB\n";
    def += "SUBENTRY STRCMPA\nSTRING DoorOpens\nENDSUB\n";
    def += "SUBENTRY STRCMPX\nSTRING \"the door " + value(9) + "\"\nSTRFILE include.txt\nENDSUB\n";
    def += "SUBENTRY RAWDATACOMPX\nDB";
    for (int k = 0; k < 24; ++k) def += " " + value(5);
    def += "\nDW " + value(70000) + "\nENDSUB\n";
    def += "SUBENTRY FORMATTEDCOMPX\nDEFINE big 70000\nFORMAT CHAR INT LONG\n";
    def += "DATA " + value(100) + " big -" + value(100) + "\nENDSUB\n";
    def += "SUBENTRY STRING\nSTRING plain\nENDSUB\n";
    if (i % 400 == 7) {
      // Bodies longer than the small encoders take: the engines code them.
      for (const char* kind : {"STRCMP", "STRCMPX"}) {
        def += std::string("SUBENTRY ") + kind + "\n";
        for (int k = 0; k < 90; ++k) def += "STRING \"line " + value(40) + " of a long body\"\n";
        def += "ENDSUB\n";
      }
      def += "SUBENTRY RAWDATACOMPX\n";
      for (int k = 0; k < 40; ++k) def += "DD " + value(9) + " " + value(70000) + "\n";
      def += "ENDSUB\n";
    }
    if (i == entries - 3) def += fault;
    def += "ENDENT\n";
  }
  return def;
}

TEST_F(OnePassTest, BothRoutesGiveTheSameRunOnLargeFiles) {
  // Sound; a byte outside STRCMPK's set; an engine fed nothing; a fault of pass two.
  for (const char* fault : {"", "SUBENTRY STRCMPK\nSTRING lower\nENDSUB\n",
                            "SUBENTRY STRCMPT\nENDSUB\nSUBENTRY RAWDATACOMPX\nENDSUB\n",
                            "SUBENTRY FORMATTEDCOMPX\nFORMAT INT\nDATA nosuch\nENDSUB\n"}) {
    write("in.def", mixedFile(3000, fault));
    expectSameRuns({"-iin.def", "-oout.dat"}, fault);
    // The blocks and payloads written as each small batch is made, piece by piece, most of
    // the file before the fault.
    setAheadStep(100);
    DeferredPayloads::setBatchSizeForTests(5, 300);
    expectSameRuns({"-iin.def", "-oout.dat"}, std::string("streamed ") + fault);
    DeferredPayloads::setBatchSizeForTests(0, 0);
    setAheadStep(0);
    if (*fault != '\0') continue;
    // The route takes the sound file itself, on one thread and on several.
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    for (const unsigned threads : {1u, 4u}) {
      OnePassOutput output;
      const std::string text = read("in.def");  // read again: the route hands back its pages
      EXPECT_TRUE(compileInOnePass(text, true, deffile::SymbolList(), &output, nullptr, threads));
      StringPieces written;
      writeDataFile(output, written);
      EXPECT_EQ(written.text, read("out.dat"));
    }
    std::filesystem::current_path(home);
  }
}

}  // namespace
}  // namespace mrnx::driver
