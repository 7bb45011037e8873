// Fuzz target: the input is a little program of file operations in a scratch folder (regular
// files, hard links, symbolic links that resolve, dangle, lead into a missing folder or loop,
// a folder in the way) mixed with writes through OutputTarget, committed or abandoned. After
// each write the folder must be exactly as expected: a committed file holds the new bytes
// under its name and every hard link of it, a link stays a link, nothing else changes and no
// temporary file is left; a refused open or an abandoned write changes nothing at all.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fileio/output_target.h"
#include "fuzz_check.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using mrnx::fuzz::require;

// What is at each path below the folder: "D" a folder, "L" + target a link, "F" + bytes a file.
using Snapshot = std::map<std::string, std::string>;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Snapshot snapshot(const fs::path& folder) {
  Snapshot result;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    const std::string name = item.path().lexically_relative(folder).string();
    const fs::file_status status = item.symlink_status();
    if (fs::is_symlink(status)) {
      result[name] = "L" + fs::read_symlink(item.path()).string();
    } else if (fs::is_directory(status)) {
      result[name] = "D";
    } else {
      result[name] = "F" + readAll(item.path());
    }
  }
  return result;
}

class Program {
 public:
  Program(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  std::string bytes(std::size_t most) {
    std::string text;
    for (std::size_t n = next() % (most + 1); n > 0 && !done(); --n)
      text += static_cast<char>(next());
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Where a name of the folder leads once every link is followed, as a path from the folder
// (dangling links included, unlike the library's canonical forms); a loop stays a link.
fs::path followLinks(fs::path path) {
  std::error_code ec;
  for (int hops = 0; hops < 8 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
    path = path.parent_path() / fs::read_symlink(path, ec);
  }
  return path;
}

void replaceWithLink(const fs::path& link, const char* target) {
  std::error_code ec;
  fs::remove_all(link, ec);
  fs::create_symlink(target, link, ec);
}

void writeThrough(const fs::path& folder, const std::string& name, bool commit,
                  const std::string& bytes) {
  const Snapshot before = snapshot(folder);
  // Where the name leads, and every file that is the same file (its hard links).
  std::error_code ec;
  const fs::path resolved = followLinks(name);
  const std::string target = resolved.lexically_normal().string();
  Snapshot expected = before;
  bool ok = false;
  {
    mrnx::fileio::OutputTarget output;
    if (output.open(name) && commit) {
      for (const auto& [path, what] : before) {
        if (what[0] == 'F' && fs::equivalent(path, resolved, ec)) expected[path] = "F" + bytes;
      }
      expected[target] = "F" + bytes;
      ok = output.commit(bytes);
    }
  }
  const Snapshot after = snapshot(folder);
  if (after != (ok ? expected : before)) {
    std::fprintf(stderr, "writing %s (%s):\n", name.c_str(), ok ? "committed" : "not committed");
    for (const auto& [path, what] : before)
      std::fprintf(stderr, "  before %s %s\n", path.c_str(), what.c_str());
    for (const auto& [path, what] : after)
      std::fprintf(stderr, "  after  %s %s\n", path.c_str(), what.c_str());
  }
  if (after != (ok ? expected : before)) {
    std::fprintf(stderr, "writing %s (%s); expected, then found:\n", name.c_str(),
                 ok ? "committed" : "refused or abandoned");
    for (const auto& [path, what] : ok ? expected : before)
      std::fprintf(stderr, "  %s %zu\n", path.c_str(), what.size());
    for (const auto& [path, what] : after)
      std::fprintf(stderr, "    %s %zu\n", path.c_str(), what.size());
  }
  if (ok) {
    require(after == expected, "a committed write changes the named file (and its links) only");
  } else {
    require(after == before, "a refused or abandoned write changes nothing");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = mrnx::fuzz::enterScratchFolder();
  for (const auto& item : fs::directory_iterator(folder)) fs::remove_all(item.path());
  fs::create_directory("d");
  static const char* const kNames[] = {"f", "g", "l", "h", "d/x", "m/x"};
  Program program(data, size);
  std::error_code ec;
  while (!program.done()) {
    switch (program.next() % 8) {
      case 0:
        fs::remove_all("f", ec);
        mrnx::fuzz::writeScratchFile("f", program.bytes(15));
        break;
      case 1: replaceWithLink("l", "f"); break;
      case 2: replaceWithLink("l", "g"); break;
      case 3: replaceWithLink("l", "m/x"); break;
      case 4: replaceWithLink("l", "l"); break;
      case 5:
        fs::remove_all("h", ec);
        if (fs::is_regular_file(fs::symlink_status("f", ec))) fs::create_hard_link("f", "h", ec);
        break;
      case 6:
        fs::remove_all("g", ec);
        fs::create_directory("g", ec);
        break;
      default: {
        const std::uint8_t how = program.next();
        writeThrough(folder, kNames[how % 6], (how & 0x80) != 0, program.bytes(64));
        break;
      }
    }
  }
  return 0;
}
