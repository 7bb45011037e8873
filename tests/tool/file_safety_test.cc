// How mrnxtool treats the files around it: decompile refuses a folder that holds anything
// unless --force, which replaces the mrnx files as a set and removes included files of
// earlier runs; a failed decompile leaves no partial set; data files are mapped, so a huge
// sparse file is judged without being read into memory, and one past 4 GiB is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tool/content_view.h"
#include "tool_runner.h"

namespace mrnx::testing {
namespace {

namespace fs = std::filesystem;

// One entry whose STRING subentry holds `count` strings too long for a STRING line, so that
// decompile writes them to an included file.
std::vector<std::uint8_t> dataFileWithLongStrings(int count) {
  std::vector<std::uint8_t> payload;
  for (int i = 0; i < count; ++i) {
    payload.insert(payload.end(), 120, static_cast<std::uint8_t>('a' + i));
    payload.push_back(0);
  }
  std::vector<std::uint8_t> bytes = {0, 0, 0, 0, 1, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  const auto length = static_cast<std::uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

class FileSafetyTest : public TempDirTest {
 protected:
  std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> all;
    for (const auto& item : fs::directory_iterator(folder)) {
      all.push_back(item.path().filename().string());
    }
    std::sort(all.begin(), all.end());
    return all;
  }
};

TEST_F(FileSafetyTest, DecompileRefusesAFolderWithContentUnlessForced) {
  const std::string dat = writeFile("in.dat", dataFileWithLongStrings(1));
  const fs::path out = dir_ / "out";
  fs::create_directory(out);
  // An empty folder is taken as it is.
  ToolRun first = runMrnxTool({"decompile", dat, "-o", out.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(names(out), (std::vector<std::string>{"e1_1_1.txt", "mrnxdata.def"}));
  const std::vector<std::uint8_t> definition = readFile((out / "mrnxdata.def").string());
  // A user's own file and the stale include of a larger earlier run.
  writeText("out/notes.txt", "mine");
  writeText("out/e1_1_2.txt", "stale");
  writeText("out/mrnxdata.def", "the user's edits");
  ToolRun refused = runMrnxTool({"decompile", dat, "-o", out.string()});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("folder is not empty"), std::string::npos) << refused.err;
  EXPECT_EQ(readFile((out / "mrnxdata.def").string()).size(),
            std::string("the user's edits").size());
  ToolRun forced = runMrnxTool({"decompile", dat, "-o", out.string(), "--force"});
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(names(out), (std::vector<std::string>{"e1_1_1.txt", "mrnxdata.def", "notes.txt"}));
  EXPECT_EQ(readFile((out / "mrnxdata.def").string()), definition);
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"in.dat", "out"}));
}

TEST_F(FileSafetyTest, DecompileMakesAFolderNamedRelativeToTheCurrentOne) {
  const std::string dat = writeFile("in.dat", dataFileWithLongStrings(1));
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  ToolRun bare = runMrnxTool({"decompile", "in.dat", "-o", "fresh"});
  ToolRun nested = runMrnxTool({"decompile", "in.dat", "-o", "made/fresh"});
  fs::current_path(before);
  ASSERT_EQ(bare.status, 0) << bare.err;
  ASSERT_EQ(nested.status, 0) << nested.err;
  EXPECT_EQ(names(dir_ / "fresh"), (std::vector<std::string>{"e1_1_1.txt", "mrnxdata.def"}));
  EXPECT_EQ(names(dir_ / "made" / "fresh"),
            (std::vector<std::string>{"e1_1_1.txt", "mrnxdata.def"}));
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"fresh", "in.dat", "made"}));
}

TEST_F(FileSafetyTest, FailedDecompileLeavesNoPartialSet) {
  const std::string dat = writeFile("in.dat", dataFileWithLongStrings(3));
  // The target's parent is a file: nothing can be made beside the target.
  writeText("file", "x");
  ToolRun run = runMrnxTool({"decompile", dat, "-o", path("file/out")});
  EXPECT_EQ(run.status, 2);
  // A damaged payload: nothing is written at all.
  std::vector<std::uint8_t> damaged = dataFileWithLongStrings(1);
  damaged.pop_back();
  const std::string bad = writeFile("bad.dat", damaged);
  EXPECT_NE(runMrnxTool({"decompile", bad, "-o", path("out")}).status, 0);
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"bad.dat", "file", "in.dat"}));
}

TEST_F(FileSafetyTest, DecompileRefusesAStreamTheCompilerDoesNotWrite) {
  // Literal tokens for "aaaa\0", where the compiler codes a match: the set it would write
  // compiles to other bytes, so even with --force the folder keeps its earlier set.
  const std::vector<std::uint8_t> literals = {0xC2, 0x84, 0x09, 0x13, 0x06, 0x00};
  std::vector<std::uint8_t> bytes = {0, 0, 0, 0, 1, 0,  0, 0, 12, 0, 0, 0, 1,
                                     0, 0, 0, 6, 0, 10, 0, 0, 0,  5, 0, 0, 0};
  bytes.insert(bytes.end(), literals.begin(), literals.end());
  const std::string dat = writeFile("odd.dat", bytes);
  fs::create_directories(dir_ / "out");
  writeText("out/mrnxdata.def", "earlier");
  ToolRun run = runMrnxTool({"decompile", dat, "-o", path("out"), "--force"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "mrnxtool: " + dat +
                         ": entry 1:1 at offset 27: the LZSS stream differs here from the one "
                         "mrnxc writes for the same bytes, so no definition file compiles back "
                         "to it\nmrnxtool: " +
                         dat + ": nothing written\n");
  EXPECT_EQ(names(dir_ / "out"), std::vector<std::string>{"mrnxdata.def"});
  const std::string earlier = "earlier";
  EXPECT_EQ(readFile(path("out/mrnxdata.def")),
            std::vector<std::uint8_t>(earlier.begin(), earlier.end()));
}

TEST_F(FileSafetyTest, HugeSparseFilesAreJudgedWithoutReadingThem) {
  const fs::path big = dir_ / "big.dat";
  std::ofstream(big).put('\0');
  std::error_code ec;
  fs::resize_file(big, (std::uint64_t(1) << 32) + 1, ec);
  if (ec) GTEST_SKIP() << "no sparse files here: " << ec.message();
  ToolRun tooLarge = runMrnxTool({"verify", big.string()});
  EXPECT_EQ(tooLarge.status, 2);
  EXPECT_NE(tooLarge.err.find("larger than any data file can be"), std::string::npos);
  fs::resize_file(big, std::uint64_t(3) << 30);
  ToolRun trailing = runMrnxTool({"verify", big.string()});
  EXPECT_EQ(trailing.status, 1);
  EXPECT_NE(trailing.err.find("after the last entry"), std::string::npos) << trailing.err;
}

TEST_F(FileSafetyTest, ShowPrintsABoundedPrefixUnlessAll) {
  const std::string dat = writeFile("in.dat", dataFileWithLongStrings(26));
  ToolRun all = runMrnxTool({"show", dat, "1:1", "--all"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 27);
  // 26 strings of 121 bytes; a limit of 64 KiB shows them all, so look at the rule itself.
  reader::DataFile file;
  std::string error;
  ASSERT_TRUE(reader::DataFile::open(dataFileWithLongStrings(26), &file, &error)) << error;
  std::ostringstream shown;
  ASSERT_TRUE(tool::writeSubentry(file, *file.findSubentry(1, 1), shown, &error, 300));
  EXPECT_EQ(shown.str(), all.out.substr(0, all.out.find('\n', all.out.find("\"ccc")) + 1) +
                             "  ... 23 more strings, 2783 more bytes (show --all prints "
                             "everything)\n");
}

}  // namespace
}  // namespace mrnx::testing
