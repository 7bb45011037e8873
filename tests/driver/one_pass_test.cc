// The one-pass route against the two passes: generated definition files, sound and faulty in
// every way a file can be (each fault of pass one and pass two, lines too long, conditions,
// quotes and escapes, tabs and odd separators, CR LF ends, Ctrl-Z and NUL bytes, every
// compressed kind with bytes in and outside its set, include files), each compiled by both
// routes, the one-pass route on one thread and on several, must give the same exit code, the
// same standard output and the same data file or none; so must the progress lines of many
// entries. The route must also take every sound file itself rather than hand it on.
#include "driver/one_pass.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "deffile/ascii.h"
#include "deffile/text_mode.h"
#include "driver/ahead_writer.h"
#include "driver/deferred_payloads.h"
#include "driver/memory_buffer.h"
#include "driver/pass_one.h"
#include "driver/pass_two.h"
#include "one_pass_fixture.h"
#include "one_pass_generator.h"

namespace mrnx::driver {
namespace {

TEST_F(OnePassTest, BothRoutesGiveTheSameRunOnGeneratedFiles) {
  for (unsigned seed = 1; seed <= 500; ++seed) {
    // The last files are longer: most of their lines lie far from the end of the text, where
    // the route reads the common lines straight from it.
    Generator generator(seed, seed > 400 ? 40 : 6);
    write("in.def", generator.file(seed % 3 != 0));
    std::vector<std::string> args = {"-iin.def", "-oout.dat"};
    if (seed % 4 == 0) args.push_back("-n");
    if (seed % 5 == 0) args.push_back("-dA");
    // Every other file hands its blocks to the data file entry by entry; every third one
    // puts its compressed payloads in batches of a job or two, which are written among the
    // blocks as each is made.
    setAheadStep(seed % 2 == 0 ? 1 : 0);
    if (seed % 3 == 1) DeferredPayloads::setBatchSizeForTests(1 + seed % 2, 8);
    expectSameRuns(args, "seed " + std::to_string(seed));
    DeferredPayloads::setBatchSizeForTests(0, 0);
    setAheadStep(0);
  }
}

// The progress lines of a file whose entry numbers pass 9, 99 and 999, and whose subentry
// numbers pass 9, as both routes print them.
TEST_F(OnePassTest, BothRoutesPrintTheSameProgressLines) {
  std::string def;
  for (int i = 0; i < 1002; ++i) {
    def += "ENTRY\n";
    const int subentries = i % 97 == 3 ? 12 : i % 3;
    for (int m = 0; m < subentries; ++m) def += "SUBENTRY STRING\nSTRING x\nENDSUB\n";
    def += "ENDENT\n";
  }
  write("in.def", def);
  expectSameRuns({"-iin.def", "-oout.dat"}, "progress lines");
}

// Every sound file is the route's own: it compiles it, to the bytes the two passes write,
// instead of handing it on.
TEST(OnePass, TakesEverySoundFile) {
  int taken = 0;
  int compressed = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    Generator generator(seed);
    const std::string text = generator.file(false);
    deffile::SymbolList symbols;
    std::string working = text;
    std::ostringstream messages;
    Skeleton skeleton;
    deffile::applyTextMode(&working);
    if (runPassOne(&working, true, symbols, &skeleton, messages) != 0) continue;
    MemoryBuffer data;
    if (runPassTwo(skeleton, data, messages, 1) != 0) continue;
    std::string lowered = text;
    for (char& c : lowered) c = deffile::asciiLower(c);
    if (lowered.find("strfile") != std::string::npos) continue;
    for (const unsigned threads : {1u, 2u}) {
      OnePassOutput output;
      const std::string pages(text.data(), text.size());  // the route hands back its pages
      ASSERT_TRUE(compileInOnePass(pages, true, symbols, &output, nullptr, threads))
          << "seed " << seed << "\n"
          << text;
      StringPieces written;
      writeDataFile(output, written);
      EXPECT_EQ(written.text, data.bytes()) << "seed " << seed << "\n" << text;
      // One thread makes the payloads in the blocks; more hand them to the workers.
      if (threads == 2) compressed += output.payloads != nullptr;
    }
    ++taken;
  }
  EXPECT_GT(taken, 100);
  EXPECT_GT(compressed, 30);
}

}  // namespace
}  // namespace mrnx::driver
