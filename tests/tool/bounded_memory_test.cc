// mrnxtool in bounded memory, run as a child whose heap is capped far below the bytes it
// handles: extract writes a long decoded run to a file (replaced, rewritten in place) or a
// device as it decodes, verify copies a device, a pipe or standard input into a scratch
// file instead of memory, and deps reads a device line by line. The run is made by the LZW
// engine's own encoder, as a compiled data file would hold it. A read-only file mapping is
// not heap, so the cap (RLIMIT_DATA) counts what each command allocates.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "lzw/string_compressor.h"
#include "tests/reader/data_file_builder.h"
#include "tool_runner.h"

namespace mrnx::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRun = 64u << 20;       // decoded bytes of the run, its zero byte aside
constexpr rlim_t kHeapCap = 16u << 20;        // the child's heap and other private memory
constexpr std::size_t kTrailing = 48u << 20;  // bytes after the last entry of a piped file

struct Limited {
  int status = -1;
  std::string err;
};

// Runs mrnxtool in `dir` under the heap cap, standard input from `in` when given and standard
// output into `dir`/stdout.
Limited runLimited(const fs::path& dir, std::vector<std::string> args, const std::string& in = "") {
  args.insert(args.begin(), MRNX_MRNXTOOL);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = (dir / "stdout").string();
  const std::string err = (dir / "stderr").string();
  const pid_t child = fork();
  if (child == 0) {
    const rlimit cap{kHeapCap, kHeapCap};
    const int input = in.empty() ? 0 : open(in.c_str(), O_RDONLY);
    const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int error = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (input < 0 || output < 0 || error < 0 || setrlimit(RLIMIT_DATA, &cap) != 0 ||
        chdir(dir.c_str()) != 0) {
      _exit(126);
    }
    dup2(input, 0);
    dup2(output, 1);
    dup2(error, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Limited result;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  std::ifstream e(err);
  result.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  return result;
}

// Whether `path` holds the run: kRun bytes 'a', then its zero byte.
bool holdsRun(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> piece(1 << 20);
  std::size_t total = 0;
  bool ok = true;
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i, ++total) {
      ok = ok && piece[static_cast<std::size_t>(i)] == (total < kRun ? 'a' : '\0');
    }
  }
  return ok && total == kRun + 1;
}

// Writes `bytes` and then `trailing` bytes 0xA5 into the pipe `fifo`, from its own thread.
std::thread feed(const std::string& fifo, const Bytes& bytes, std::size_t trailing) {
  return std::thread([fifo, bytes, trailing] {
    std::ofstream out(fifo, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    const std::string garbage(1 << 20, '\xA5');
    for (std::size_t left = trailing; left > 0; left -= std::min(left, garbage.size())) {
      out.write(garbage.data(), static_cast<std::streamsize>(std::min(left, garbage.size())));
    }
  });
}

// The data file: one entry whose one subentry is the run, LZW-coded; made once.
const Bytes& runFile() {
  static const Bytes file = [] {
    std::ostringstream payload;
    lzw::StringCompressor compressor(&payload, 0);
    compressor.encodeString(std::string(kRun, 'a'));
    compressor.finish();
    return DataFileBuilder(1).entry().sub(2, bytesOf(payload.str())).build();
  }();
  return file;
}

class BoundedMemoryTest : public TempDirTest {
 protected:
  void SetUp() override {
#if defined(MRNX_SANITIZE)
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit under a heap cap";
#endif
    TempDirTest::SetUp();
    file_ = &runFile();
    writeFile("run.dat", *file_);
  }
  const Bytes* file_ = nullptr;
};

TEST_F(BoundedMemoryTest, ExtractWritesALongRunAsItDecodes) {
  ASSERT_LT(file_->size(), kHeapCap / 16);
  writeText("linked.bin", "earlier bytes");
  fs::create_hard_link(dir_ / "linked.bin", dir_ / "other.bin");
  struct Case {
    std::string out;  // the -o operand; empty: standard output
    std::string written;
  } cases[] = {
      {"out.bin", "out.bin"},       // a new file, through its temporary file
      {"linked.bin", "other.bin"},  // rewritten in place: the other name sees it too
      {"/dev/null", ""},            // a device, written straight
      {"", "stdout"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"extract", "run.dat", "1:1"};
    if (!c.out.empty()) args.insert(args.end(), {"-o", c.out});
    const Limited run = runLimited(dir_, args);
    EXPECT_EQ(run.status, 0) << c.out << ": " << run.err;
    if (!c.written.empty()) {
      EXPECT_TRUE(holdsRun(dir_ / c.written)) << c.out;
    }
  }
}

TEST_F(BoundedMemoryTest, StreamsAreKeptOutOfMemory) {
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0644), 0);
  const std::string trailing =
      "the file goes on for " + std::to_string(kTrailing) + " bytes after the last entry\n";
  const std::string offset = "offset " + std::to_string(file_->size()) + ": ";
  {
    std::thread writer = feed(path("pipe"), *file_, 0);
    const Limited run = runLimited(dir_, {"verify", "pipe"});
    writer.join();
    EXPECT_EQ(run.status, 0) << run.err;
  }
  {
    std::thread writer = feed(path("pipe"), *file_, kTrailing);
    const Limited run = runLimited(dir_, {"verify", "pipe"});
    writer.join();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "mrnxtool: pipe: " + offset + trailing + "mrnxtool: pipe: 1 problem found\n");
  }
  {
    std::thread writer = feed(path("pipe"), *file_, kTrailing);
    const Limited run = runLimited(dir_, {"list", "-"}, path("pipe"));
    writer.join();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mrnxtool: -: " + offset + trailing);
  }
  if (!fs::exists("/dev/zero")) return;
  Limited run = runLimited(dir_, {"verify", "/dev/zero"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "mrnxtool: /dev/zero: larger than any data file can be\n");
  run = runLimited(dir_, {"deps", "-i/dev/zero"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "mrnxtool: /dev/zero: line 1: longer than 88 characters\n");
}

}  // namespace
}  // namespace mrnx::testing
