// Tests of the output target on its own: nothing appears on disk before commit, a target
// dropped uncommitted leaves nothing, names of every valid length work, and a file with
// several hard links or in a folder that takes no new file is rewritten in place, and bytes
// written piece by piece, or out of order where the target holds them back, reach the name as
// the mode promises.
#include "fileio/output_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fileio/output_target_fixture.h"
#include "tests/support/test_system.h"

namespace mrnx::fileio {
namespace {

namespace fs = std::filesystem;

TEST_F(OutputTargetTest, NothingAppearsBeforeCommitAndNothingStaysWithout) {
  write("old.dat", "earlier");
  {
    OutputTarget fresh;
    OutputTarget replacing;
    ASSERT_TRUE(fresh.open(path("new.dat")));
    ASSERT_TRUE(replacing.open(path("old.dat")));
    // Windows has no unnamed files: there the temporary files show, marked for deletion.
    if (!test_system::kOnWindows) {
      EXPECT_EQ(files(), std::vector<std::string>{"old.dat"});
    }
  }
  EXPECT_EQ(files(), std::vector<std::string>{"old.dat"});
  EXPECT_EQ(read("old.dat"), "earlier");
  OutputTarget target;
  ASSERT_TRUE(target.open(path("old.dat")));
  ASSERT_TRUE(target.commit("new bytes"));
  EXPECT_EQ(read("old.dat"), "new bytes");
  EXPECT_FALSE(target.commit("again"));
}

TEST_F(OutputTargetTest, NamesOfEveryValidLengthWork) {
  const std::size_t longest = test_system::longestFileName(dir_);
  if (longest < 255) GTEST_SKIP() << "names here are at most " << longest << " bytes";
  for (bool named : {false, true}) {
    platform::useNamedTemporariesOnly(named);
    for (std::size_t length : {1u, 200u, 237u, 238u, 254u, 255u}) {
      const std::string name(length, 'n');
      for (const char* bytes : {"first", "second"}) {
        OutputTarget target;
        ASSERT_TRUE(target.open(path(name))) << length;
        ASSERT_TRUE(target.commit(bytes)) << length;
        EXPECT_EQ(read(name), bytes) << length;
      }
      EXPECT_EQ(files(), std::vector<std::string>{name});
      fs::remove(dir_ / name);
    }
  }
  platform::useNamedTemporariesOnly(false);
  OutputTarget target;
  EXPECT_FALSE(target.open(path(std::string(256, 'n'))));
}

TEST_F(OutputTargetTest, HardLinkedFileIsRewrittenInPlace) {
  write("a.dat", "old bytes, longer than the new");
  fs::create_hard_link(dir_ / "a.dat", dir_ / "b.dat");
  fs::permissions(dir_ / "a.dat", fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::replace);
  OutputTarget target;
  ASSERT_TRUE(target.open(path("b.dat")));
  ASSERT_TRUE(target.commit("new"));
  EXPECT_EQ(read("a.dat"), "new");
  EXPECT_EQ(read("b.dat"), "new");
  // The Windows runtime counts one link for every file, and Windows files have no POSIX
  // mode to keep.
  if (test_system::kOnWindows) return;
  EXPECT_EQ(fs::hard_link_count(dir_ / "a.dat"), 2u);
  EXPECT_EQ(fs::status(dir_ / "a.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(OutputTargetTest, NamedTemporaryIsCommittedOrRemoved) {
  platform::useNamedTemporariesOnly(true);
  write("old.dat", "earlier");
  {
    OutputTarget target;
    ASSERT_TRUE(target.open(path("old.dat")));
    ASSERT_EQ(files().size(), 2u);
    const std::string temporary = files()[0];
    EXPECT_EQ(temporary.size(), std::string(".mrnx-123456789abc.tmp").size()) << temporary;
  }
  EXPECT_EQ(files(), std::vector<std::string>{"old.dat"});
  OutputTarget target;
  ASSERT_TRUE(target.open(path("old.dat")));
  ASSERT_TRUE(target.commit("new"));
  EXPECT_EQ(files(), std::vector<std::string>{"old.dat"});
  EXPECT_EQ(read("old.dat"), "new");
  platform::useNamedTemporariesOnly(false);
}

TEST_F(OutputTargetTest, PiecesReachTheNameAsEachModePromises) {
  struct Case {
    const char* name;
    bool named;      // named temporary files only
    bool hardLink;   // the output has a second name
    bool holdsBack;  // the pieces stay out of sight until commit
  };
  const Case cases[] = {
      {"unnamed temporary", false, false, true},
      {"named temporary", true, false, true},
      {"in place", false, true, false},
  };
  const std::string earlier = std::string(70000, 'e');
  const std::vector<std::string> pieces = {"first ", "", std::string(65536, 'x'), " last"};
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  for (const Case& c : cases) {
    platform::useNamedTemporariesOnly(c.named);
    for (bool committed : {false, true}) {
      write("out.dat", earlier);
      if (c.hardLink) fs::create_hard_link(dir_ / "out.dat", dir_ / "link.dat");
      {
        OutputTarget target;
        ASSERT_TRUE(target.open(path("out.dat"))) << c.name;
        EXPECT_EQ(target.holdsBack(), c.holdsBack) << c.name;
        for (const std::string& piece : pieces) target.write(piece);
        if (c.holdsBack) {
          EXPECT_EQ(read("out.dat"), earlier) << c.name;
        }
        if (committed) {
          ASSERT_TRUE(target.commit()) << c.name;
        }
      }
      // In place the bytes are there at once; the earlier, longer file is cut at commit.
      const std::string expected = committed     ? whole
                                   : c.holdsBack ? earlier
                                                 : whole + earlier.substr(whole.size());
      EXPECT_TRUE(read("out.dat") == expected) << c.name << (committed ? " committed" : "");
      if (c.hardLink) {
        EXPECT_TRUE(read("link.dat") == expected) << c.name;
        fs::remove(dir_ / "link.dat");
      }
      EXPECT_EQ(files(), std::vector<std::string>{"out.dat"}) << c.name;
    }
  }
  platform::useNamedTemporariesOnly(false);
  OutputTarget device;
  ASSERT_TRUE(device.open(test_system::kNullDevice));
  EXPECT_FALSE(device.holdsBack());
  device.write(whole);
  EXPECT_TRUE(device.commit());
}

// A file written out of order, read back, moved within itself, cut, synced on the way, or
// thrown away and written afresh, reaches the name with the bytes written last; before the
// commit the earlier file stays as it was.
TEST_F(OutputTargetTest, OutOfOrderBytesReachTheNameWhereTheyWereWritten) {
  const std::string earlier = "earlier bytes";
  for (bool named : {false, true}) {
    platform::useNamedTemporariesOnly(named);
    write("out.dat", earlier);
    OutputTarget target;
    ASSERT_TRUE(target.open(path("out.dat")));
    ASSERT_TRUE(target.holdsBack());
    target.writeAt(70000, "tail");
    target.writeAt(3, "middle");
    target.writeAt(0, "abc");
    EXPECT_TRUE(target.syncSoFar());
    char back[6] = {};
    ASSERT_TRUE(target.readAt(3, back, sizeof back)) << named;
    EXPECT_EQ(std::string(back, sizeof back), "middle");
    EXPECT_FALSE(target.readAt(70000, back, sizeof back)) << "past the end";
    target.cut(9);
    EXPECT_EQ(read("out.dat"), earlier);
    ASSERT_TRUE(target.commit());
    EXPECT_EQ(read("out.dat"), "abcmiddle") << named;

    // A file begun out of order and thrown away is written afresh, at its start.
    ASSERT_TRUE(target.open(path("out.dat")));
    target.writeAt(100, "dropped");
    target.discard();
    target.write("fresh");
    ASSERT_TRUE(target.commit());
    EXPECT_EQ(read("out.dat"), "fresh") << named;
    EXPECT_EQ(files(), std::vector<std::string>{"out.dat"});
  }
  platform::useNamedTemporariesOnly(false);
}

}  // namespace
}  // namespace mrnx::fileio
