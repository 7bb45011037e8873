// Damaged data files made by compiling a good definition file with mrnxc and damaging one
// field: verify must name exactly that fault (engine faults by their located prefix), and
// must pass on the undamaged file.
#include <gtest/gtest.h>

#include "tests/reader/data_file_builder.h"
#include "tests/tool/compiler_runner.h"
#include "tests/tool/tool_runner.h"

namespace mrnx::testing {
namespace {

// Entry 1: STRCMPA "Hello" at 16; entry 2: STRCMPX "abcabcabc" and RAWDATACOMPX.
const char kDefinition[] =
    "VERSION 9\n"
    "ENTRY\nSUBENTRY STRCMPA\nSTRING Hello\nENDSUB\nENDENT\n"
    "ENTRY\nSUBENTRY STRCMPX\nSTRING abcabcabc\nENDSUB\n"
    "SUBENTRY RAWDATACOMPX\nDB 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nENDSUB\nENDENT\n";

class CompiledDamageTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    writeText("mrnxdata.def", kDefinition);
    ASSERT_EQ(runCompiler(dir_), 0);
    good_ = readFile(path("mrnx.dat"));
  }

  ToolRun verify(const Bytes& bytes) { return runMrnxTool({"verify", writeFile("d.dat", bytes)}); }

  Bytes good_;
};

TEST_F(CompiledDamageTest, VerifyNamesTheDamagedField) {
  ToolRun run = runMrnxTool({"verify", path("mrnx.dat")});
  EXPECT_EQ(run.status, 0) << run.err;

  // Entry 1 at 16; its record at 20, L at 22, U at 26, the stream from 30.
  ASSERT_EQ(good_[20], 5);
  ASSERT_EQ(good_[26], 6);  // "Hello" and its zero byte
  struct Case {
    const char* name;
    std::size_t at;
    std::uint8_t value;
    std::string message;  // the whole fault, or its start when it ends in the engine's reason
    bool prefix;
  };
  const Case cases[] = {
      {"type code", 20, 7, "entry 1:1 at offset 20: unknown type code 7", false},
      {"uncompressed length up", 26, 7,
       "entry 1:1 at offset 30: the stream does not decode: ", true},
      {"uncompressed length down", 26, 5,
       "entry 1:1 at offset 30: the stream does not decode: ", true},
      {"uncompressed length huge", 29, 0x80,
       "entry 1:1 at offset 26: uncompressed length 2147483654 cannot come from", true},
      {"slot", 12, 0xFF, "entry 2 at offset 12: index slot holds ", true},
  };
  for (const Case& c : cases) {
    Bytes bytes = good_;
    bytes[c.at] = c.value;
    ToolRun run = verify(bytes);
    EXPECT_EQ(run.status, 1) << c.name;
    const std::string lead = "mrnxtool: " + path("d.dat") + ": ";
    ASSERT_EQ(run.err.rfind(lead, 0), 0u) << c.name << ": " << run.err;
    std::string first = run.err.substr(lead.size(), run.err.find('\n') - lead.size());
    if (c.prefix) {
      EXPECT_EQ(first.rfind(c.message, 0), 0u) << c.name << ": " << first;
      EXPECT_GT(first.size(), c.message.size()) << c.name;
    } else {
      EXPECT_EQ(first, c.message) << c.name;
    }
    EXPECT_NE(run.err.find(" found\n"), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace mrnx::testing
