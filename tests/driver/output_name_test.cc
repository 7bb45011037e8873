// The output name means what opening it for writing means: symbolic links are followed (a
// dangling one is written through, a loop or a link into a missing folder is refused at the
// open step), a file with several hard links or in a folder that takes no new file is
// rewritten in place, and a refused name changes nothing on disk.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace mrnx::driver {
namespace {

namespace fs = std::filesystem;

const std::string kData("\0\0\0\0\1\0\0\0\14\0\0\0\0\0\0\0", 16);  // "ENTRY" compiled
const std::string kDone = "\ndone.\n";

class OutputNameTest : public ScratchFolder {
 protected:
  void clear() {
    for (const auto& item : fs::directory_iterator(dir_)) fs::remove_all(item.path());
  }
  // Every name below the folder, links included, with "/" after folders.
  std::vector<std::string> names() {
    std::vector<std::string> all;
    for (const auto& item : fs::recursive_directory_iterator(dir_)) {
      all.push_back(item.path().lexically_relative(dir_).string() +
                    (fs::is_directory(item.symlink_status()) ? "/" : ""));
    }
    std::sort(all.begin(), all.end());
    return all;
  }
  bool endsWith(const std::string& tail) {
    return output_.size() >= tail.size() && output_.ends_with(tail);
  }
};

TEST_F(OutputNameTest, LinksAreFollowedAsTheOpenWould) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> setup;
    const char* output;
    int rc;
    std::vector<std::string> after;    // every name on disk afterwards
    std::vector<std::string> written;  // the names that must hold the data
  } cases[] = {
      {"dangling link",
       [](const fs::path& d) { fs::create_symlink("t.dat", d / "link.dat"); },
       "link.dat",
       0,
       {"in.def", "link.dat", "t.dat"},
       {"t.dat"}},
      {"link into a missing folder",
       [](const fs::path& d) { fs::create_symlink("nowhere/t.dat", d / "link.dat"); },
       "link.dat",
       6,
       {"in.def", "link.dat"},
       {}},
      {"link loop",
       [](const fs::path& d) {
         fs::create_symlink("b.dat", d / "a.dat");
         fs::create_symlink("a.dat", d / "b.dat");
       },
       "a.dat",
       6,
       {"a.dat", "b.dat", "in.def"},
       {}},
      {"chain of links into a folder",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         std::ofstream(d / "sub" / "real.dat") << "old";
         fs::create_symlink(d / "sub" / "real.dat", d / "second");
         fs::create_symlink("second", d / "first");
       },
       "first",
       0,
       {"first", "in.def", "second", "sub/", "sub/real.dat"},
       {"sub/real.dat"}},
      {"one of two hard links",
       [](const fs::path& d) {
         std::ofstream(d / "a.dat") << "old bytes";
         fs::create_hard_link(d / "a.dat", d / "b.dat");
       },
       "b.dat",
       0,
       {"a.dat", "b.dat", "in.def"},
       {"a.dat", "b.dat"}},
      {"name in a missing folder", [](const fs::path&) {}, "nowhere/x.dat", 6, {"in.def"}, {}},
  };
  for (const auto& c : cases) {
    clear();
    write("in.def", "ENTRY\n");
    c.setup(dir_);
    const int rc = run({"-iin.def", std::string("-o") + c.output});
    EXPECT_EQ(rc, c.rc) << c.what;
    if (c.rc == 0) {
      EXPECT_TRUE(endsWith(kDone)) << c.what;
    } else {
      EXPECT_TRUE(endsWith("\ncould not open " + std::string(c.output) + " for write\n"))
          << c.what << ": " << output_;
      EXPECT_EQ(output_.find("Pass one"), std::string::npos) << c.what;
    }
    EXPECT_EQ(names(), c.after) << c.what;
    for (const std::string& name : c.written)
      EXPECT_EQ(read(name), kData) << c.what << ": " << name;
  }
}

// Runs the mrnxc program in `folder` as a user without special rights: as root, the user
// nobody, since root writes where permission bits say no.
int runUnprivileged(const fs::path& folder, const std::vector<std::string>& args,
                    std::string* out) {
  const fs::path log = folder.parent_path() / "stdout.log";
  pid_t child = fork();
  if (child == 0) {
    FILE* file = std::fopen(log.c_str(), "w");
    if (file == nullptr || dup2(fileno(file), 1) < 0) _exit(126);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(126);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> argv = {const_cast<char*>(MRNXC_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(MRNXC_PATH, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(log);
  *out = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(OutputNameTest, PermissionsDecideAsTheOpenWould) {
  const bool root = geteuid() == 0;
  // The user nobody must reach the folder whatever the umask made of the scratch folder.
  fs::permissions(dir_, fs::perms(0755), fs::perm_options::add);
  const struct {
    const char* what;
    fs::perms folder;
    const char* existing;  // the earlier out.dat, or null
    fs::perms file;
    int rc;
    std::optional<std::string> after;  // out.dat afterwards, if it must exist
  } cases[] = {
      {"writable file in a read-only folder", fs::perms(0555), "old", fs::perms(0644), 0, kData},
      {"new name in a read-only folder", fs::perms(0555), nullptr, fs::perms(0644), 6,
       std::nullopt},
      {"read-only file in a writable folder", fs::perms(0755), "old", fs::perms(0444), 6, "old"},
  };
  for (const auto& c : cases) {
    clear();
    const fs::path folder = dir_ / "folder";
    fs::create_directory(folder);
    std::ofstream(folder / "in.def") << "ENTRY\n";
    if (c.existing != nullptr) {
      std::ofstream(folder / "out.dat") << c.existing;
      fs::permissions(folder / "out.dat", c.file);
    }
    if (root) {
      for (const auto& item : fs::recursive_directory_iterator(folder)) {
        ASSERT_EQ(chown(item.path().c_str(), 65534, 65534), 0);
      }
      ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    }
    fs::permissions(folder, c.folder);
    std::string out;
    EXPECT_EQ(runUnprivileged(folder, {"-iin.def", "-oout.dat"}, &out), c.rc) << c.what << out;
    fs::permissions(folder, fs::perms(0755));
    std::vector<std::string> expected = {"in.def"};
    if (c.after) {
      expected.push_back("out.dat");
      std::ifstream in(folder / "out.dat", std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes, *c.after) << c.what;
    }
    std::vector<std::string> present;
    for (const auto& item : fs::directory_iterator(folder)) {
      present.push_back(item.path().filename().string());
    }
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, expected) << c.what;
  }
}

}  // namespace
}  // namespace mrnx::driver
