// Tests that no damaged data file is ever left behind: an earlier file of the output name
// survives every failure byte for byte, no temporary file remains, write errors are reported,
// and outputs that are not regular files are written straight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "driver/size_guard.h"
#include "scratch_folder.h"
#include "tests/support/test_system.h"

namespace mrnx::driver {
namespace {

namespace fs = std::filesystem;

// The folder helpers (write, read, files, run and its output_) come from the base; a type of its
// own only groups these tests under one name.
class IntegrityTest : public ScratchFolder {};

// Each row stops the run at a different stage, so the old output has to survive both early
// failures and those met while a subentry's body is being built.
TEST_F(IntegrityTest, EarlierFileSurvivesEveryFailure) {
  const struct {
    const char* definition;
    int rc;
  } failures[] = {
      {"BOGUS\n", 4},                                                        // pass one
      {"ENTRY\nSUBENTRY STRING\nSTRFILE missing.txt\nENDSUB\n", 6},          // include
      {"ENTRY\nSUBENTRY FORMATTED\nFORMAT CHAR\nDATA nope\nENDSUB\n", 9},    // pass two
      {"ENTRY\nSUBENTRY RAWDATA\nDB 1\n", 5},                                // end of file
      {"ENTRY\nSUBENTRY STRCMPK\nSTRING lower\nENDSUB\n", 3},                // compression
      {"ENTRY\nSUBENTRY STRCMP\nSTRING a\nVERSION 1\nENDSUB\n", 5},          // LZW body
      {"ENTRY\nSUBENTRY STRCMPX\nSTRFILE missing.txt\nENDSUB\n", 6},         // LZSS body
      {"ENTRY\nSUBENTRY RAWDATACOMPX\nDB 1\nSUBENTRY STRING\nENDSUB\n", 5},  // block
  };
  for (const auto& failure : failures) {
    write("in.def", failure.definition);
    // Written anew for each row, so one row's damage cannot carry over into the next.
    write("out.dat", "earlier bytes");
    EXPECT_EQ(run({"-iin.def", "-oout.dat"}), failure.rc) << failure.definition;
    EXPECT_EQ(read("out.dat"), "earlier bytes") << failure.definition;
    // Comparing the whole listing catches a leftover temporary file whatever it is called.
    EXPECT_EQ(files(), (std::vector<std::string>{"in.def", "out.dat"})) << failure.definition;
  }
}

// With no earlier output, a failed run must not leave even an empty new.dat.
TEST_F(IntegrityTest, FailureLeavesNoNewFile) {
  write("in.def", "BOGUS\n");
  EXPECT_EQ(run({"-iin.def", "-onew.dat"}), 4);
  EXPECT_EQ(files(), std::vector<std::string>{"in.def"});
}

TEST_F(IntegrityTest, SuccessReplacesFileAndKeepsItsPermissions) {
  if (test_system::kOnWindows) GTEST_SKIP() << "Windows files have no POSIX modes to keep";
  write("in.def", "ENTRY\n");
  write("out.dat", "old");
  // This is mode 0640, set exactly. It differs from the 0644 a new file commonly gets, so a
  // replacement that took default permissions would show.
  fs::permissions(dir_ / "out.dat",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                  fs::perm_options::replace);
  EXPECT_EQ(run({"-iin.def", "-oout.dat"}), 0);
  // The length 16 is needed because the literal starts with a zero byte. Little-endian words: 0,
  // then 1 entry, then its offset 12 (octal 14), then at byte 12 its subentry count, 0.
  EXPECT_EQ(read("out.dat"), std::string("\0\0\0\0\1\0\0\0\14\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(fs::status(dir_ / "out.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(files(), (std::vector<std::string>{"in.def", "out.dat"}));
}

// Putting a new file in place under the link's own name would turn the link into a regular file
// and leave real.dat old, so both ends are checked.
TEST_F(IntegrityTest, WritesThroughASymbolicLink) {
  write("in.def", "");
  write("real.dat", "old");
  std::error_code ec;
  fs::create_symlink("real.dat", dir_ / "link.dat", ec);
  if (ec) GTEST_SKIP() << "no symbolic link can be made here: " << ec.message();
  EXPECT_EQ(run({"-iin.def", "-olink.dat"}), 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
  // An empty definition gives just the two leading 32-bit words, the second being the entry count.
  EXPECT_EQ(read("real.dat").size(), 8u);
}

TEST_F(IntegrityTest, RefusesToOverwriteTheDefinitionFile) {
  write("in.def", "ENTRY\n");
  fs::create_hard_link(dir_ / "in.def", dir_ / "alias.def");
  // The hard link and the ./ spelling name the same file differently, so comparing the two names
  // as text would not catch them.
  for (const char* output : {"-oin.def", "-oalias.def", "-o./in.def"}) {
    EXPECT_EQ(run({"-iin.def", output}), 6) << output;
    // Adding 2 skips the -o, leaving the name as the message prints it.
    EXPECT_NE(output_.find("\ncould not open " + std::string(output + 2) + " for write\n"),
              std::string::npos);
    EXPECT_EQ(read("in.def"), "ENTRY\n");
  }
}

// /dev/full opens normally but fails writes for lack of space, hence code 3 for a failed write and
// not 6 for a failed open.
TEST_F(IntegrityTest, WriteErrorsAreReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  write("in.def", "ENTRY\nSUBENTRY STRING\nSTRING abc\nENDSUB\n");
  EXPECT_EQ(run({"-iin.def", "-o/dev/full"}), 3);
  const std::string message = "\nCould not write /dev/full\n";
  // Must hold before the substr below: the unsigned subtraction would wrap on shorter output.
  ASSERT_GE(output_.size(), message.size());
  EXPECT_EQ(output_.substr(output_.size() - message.size()), message);
  EXPECT_EQ(output_.find("done."), std::string::npos);
}

TEST_F(IntegrityTest, DevicesAreWrittenStraight) {
  write("in.def", "ENTRY\n");
  EXPECT_EQ(run({"-iin.def", std::string("-o") + test_system::kNullDevice}), 0);
  EXPECT_EQ(files(), std::vector<std::string>{"in.def"});
  if (!test_system::kOnWindows) {
    // Still a device, so no regular file was put in its place.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

TEST_F(IntegrityTest, OutputIntoFolderOrMissingFolderCannotBeOpened) {
  write("in.def", "ENTRY\n");
  fs::create_directory(dir_ / "sub");
  EXPECT_EQ(run({"-iin.def", "-osub"}), 6);
  EXPECT_EQ(run({"-iin.def", "-onowhere/x.dat"}), 6);
  EXPECT_EQ(run({"-iin.def", "-o"}), 6);
  // Two spaces, because the output name given last is empty.
  EXPECT_NE(output_.find("\ncould not open  for write\n"), std::string::npos);
}

// On some systems a folder can be opened and fails only when read. Taken as empty input, it would
// yield a valid 8-byte file.
TEST_F(IntegrityTest, UnreadableDefinitionFileIsNotEmpty) {
  fs::create_directory(dir_ / "folder.def");
  EXPECT_EQ(run({"-ifolder.def", "-oout.dat"}), 6);
  EXPECT_NE(output_.find("\ncould not open folder.def for read\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / "out.dat"));
}

TEST_F(IntegrityTest, LongFileNamesAreUsedInFull) {
  const std::string input(150, 'i');
  write(input, "VERSION 2\n");
  // Every length up to the longest name the system takes, written new and then replaced.
  for (std::size_t length : {200u, 237u, 238u, 240u, 250u, 254u, 255u}) {
    const std::string output(length, 'o');
    // The first round creates the file, the second replaces it. At 255 characters no suffix fits
    // on the name, so a temporary name made by lengthening it would fail.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(run({"-i" + input, "-o" + output}), 0) << length;
      EXPECT_NE(output_.find("Using input data file: " + input + "\n"), std::string::npos);
      EXPECT_EQ(read(output).size(), 8u) << length;
    }
    EXPECT_EQ(files(), (std::vector<std::string>{input, output})) << length;
    fs::remove(dir_ / output);
  }
}

// The 4 GiB guard, with the limit lowered: a data file one byte over it is a failed write
// before anything is put in place, one that just fits is written.
TEST_F(IntegrityTest, DataFilePastTheLimitIsAFailedWrite) {
  write("in.def", "ENTRY\nSUBENTRY STRING\nSTRING abcdefgh\nSTRING ijklmnop\nENDSUB\n");
  ASSERT_EQ(run({"-iin.def", "-ofull.dat"}), 0);
  // Measured from an unrestricted run, so the limits below follow the format without a fixed
  // number.
  const std::size_t size = read("full.dat").size();
  fs::remove(dir_ / "full.dat");
  write("out.dat", "earlier bytes");
  for (std::size_t limit : {size - 1, size / 2, std::size_t(8)}) {
    // The limit outlives a run, so it is set back to 0 at the end. The checks until then are
    // EXPECTs, which let a failing test still reach that reset.
    setDataFileLimit(limit);
    EXPECT_EQ(run({"-iin.def", "-oout.dat"}), 3) << limit;
    EXPECT_TRUE(output_.ends_with("\nCould not write out.dat\n")) << output_;
    EXPECT_EQ(read("out.dat"), "earlier bytes");
    EXPECT_EQ(files(), (std::vector<std::string>{"in.def", "out.dat"}));
  }
  // A file exactly as long as the limit is allowed.
  setDataFileLimit(size);
  EXPECT_EQ(run({"-iin.def", "-oout.dat"}), 0);
  EXPECT_EQ(read("out.dat").size(), size);
  setDataFileLimit(0);
}

// Inputs that never end are read as streams: the definition file stops at its first line too
// long, an include file at the guard, whatever kind of subentry takes its strings.
TEST_F(IntegrityTest, EndlessInputsStopInBoundedMemory) {
  if (!fs::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero here";
  // Zero bytes hold no line end, so the first line never finishes.
  EXPECT_EQ(run({"-i/dev/zero", "-oout.dat"}), 4);
  EXPECT_TRUE(output_.ends_with("\n\nPass one...\n1: Line too long\n")) << output_;
  setDataFileLimit(1 << 16);
  // One plain kind and two compressed ones. Zeros pack very tightly, yet the endless input must
  // still end as a failed write at 65536 bytes.
  for (const char* kind : {"STRING", "STRCMP", "STRCMPX"}) {
    write("in.def", std::string("ENTRY\nSUBENTRY ") + kind + "\nSTRFILE /dev/zero\nENDSUB\n");
    EXPECT_EQ(run({"-iin.def", "-oout.dat"}), 3) << kind;
    EXPECT_TRUE(output_.ends_with("\nCould not write out.dat\n")) << kind << output_;
  }
  setDataFileLimit(0);
  EXPECT_EQ(files(), (std::vector<std::string>{"in.def"}));
}

}  // namespace
}  // namespace mrnx::driver
