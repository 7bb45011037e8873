// Compressing on worker threads against compressing in line: generated definition files of
// every subentry kind, many of them failing somewhere (a byte outside an LZW set, a missing
// include, a stray line inside a body, formatted-record faults), each compiled on one thread
// and on several, must give the same data file (or none), the same messages and progress lines
// and the same exit code. Files are large enough to fill many batches of work.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "driver/ahead_writer.h"
#include "driver/deferred_payloads.h"
#include "scratch_folder.h"

namespace mrnx::driver {
namespace {

// Writes random definition files. A file holds at most one fault, in a subentry drawn at
// random, so that a failing file usually fails far in, after many payloads were handed to the
// workers.
class DefinitionGenerator {
 public:
  // `faultAt`: the number of the subentry, counted from 0 over the file, that gets a fault;
  // -1 for a sound file.
  DefinitionGenerator(unsigned seed, int faultAt) : random_(seed), faultAt_(faultAt) {}

  std::string file(int entries) {
    std::string def = "VERSION " + std::to_string(pick(1000)) + "\n";
    for (int n = 0; n < entries; ++n) {
      def += "ENTRY\n";
      const int subentries = pick(8);  // some entries have none
      for (int m = 0; m < subentries; ++m) subentry(&def);
      def += "ENDENT\n";
    }
    return def;
  }

 private:
  int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  // Whether to place the fault at this point of the subentry being written.
  bool fault() {
    if (current_ != faultAt_ || faulted_ || pick(3) != 0) return false;
    faulted_ = true;
    return true;
  }

  // Characters safe inside single quotes; capitals and digits sit in every LZW set but
  // STRCMPA's, so a lowercase letter or a space makes STRCMPK fail and a digit STRCMPA.
  std::string text(const std::string& alphabet) {
    std::string s;
    const int length = pick(4) == 0 ? pick(70) : pick(24);  // a line holds at most 88
    for (int i = 0; i < length; ++i)
      s += alphabet[static_cast<std::size_t>(pick(int(alphabet.size())))];
    return s;
  }

  void strings(std::string* def, const std::string& alphabet) {
    const int count = pick(5) == 0 ? pick(60) : pick(5);
    for (int i = 0; i < count; ++i) {
      const std::string s = text(alphabet);
      if (pick(10) == 0) {
        *def += pick(3) == 0 && fault() ? "STRFILE missing.txt\n" : "STRFILE include.txt\n";
      } else {
        *def += s.empty() ? "STRING {}\n" : "STRING '" + s + "'\n";
      }
    }
  }

  void values(std::string* def) {
    static const char* const kCommands[] = {"DB", "DW", "DD", "DDU"};
    const int lines = pick(4) == 0 ? pick(200) : pick(6);
    for (int i = 0; i < lines; ++i) {
      *def += kCommands[pick(4)];
      const int count = 1 + pick(10);
      // Small values repeat, so the LZSS engine finds matches.
      for (int v = 0; v < count; ++v)
        *def += " " + std::to_string(pick(3) == 0 ? pick(70000) : pick(8));
      *def += "\n";
    }
  }

  void records(std::string* def) {
    *def += "DEFINE big 70000\nFORMAT CHAR INT LONG\n";
    const int lines = pick(30);
    for (int i = 0; i < lines; ++i) {
      if (fault()) {
        *def += pick(2) == 0 ? "DATA 1 2\n" : "DATA 1 nothing 3\n";
      } else {
        *def += "DATA " + std::to_string(pick(100)) + " big -" + std::to_string(pick(9)) + "\n";
      }
    }
  }

  void subentry(std::string* def) {
    static const char* const kKinds[] = {"STRING",       "RAWDATA",       "FORMATTED", "STRCMP",
                                         "STRCMPK",      "STRCMPT",       "STRCMPA",   "STRCMPX",
                                         "RAWDATACOMPX", "FORMATTEDCOMPX"};
    const std::string kind = kKinds[pick(10)];
    *def += "SUBENTRY " + kind + "\n";
    if (kind == "RAWDATA" || kind == "RAWDATACOMPX") {
      values(def);
    } else if (kind == "FORMATTED" || kind == "FORMATTEDCOMPX") {
      records(def);
    } else if (kind == "STRCMPK") {
      strings(def, fault() ? "ABCq" : "ABC_!#019XYZ");
    } else if (kind == "STRCMPA") {
      strings(def, fault() ? "abc7" : "abcdefABCDEF");
    } else if (kind == "STRCMPT") {
      strings(def, fault() ? std::string("ab\x01\x7f", 4) : "the quick brown fox, 42.");
    } else {
      strings(def, "the quick brown fox, 42.");
    }
    if (current_ == faultAt_ && !faulted_) {
      *def += "SUBENTRY STRING\n";  // a line that no body takes
      faulted_ = true;
    }
    *def += "ENDSUB\n";
    ++current_;
  }

  std::mt19937 random_;
  int faultAt_;
  int current_ = 0;  // the number of the subentry being written
  bool faulted_ = false;
};

class ThreadedCompileTest : public ScratchFolder {
 protected:
  struct Result {
    int rc;
    std::string out;
    bool wrote;
    std::string data;
  };

  Result compile(unsigned threads, const std::vector<std::string>& extra = {}) {
    std::filesystem::remove(dir_ / "out.dat");
    std::vector<std::string> args{"-itest.def", "-oout.dat"};
    args.insert(args.end(), extra.begin(), extra.end());
    Result r;
    r.rc = run(args, threads);
    r.out = output_;
    r.wrote = std::filesystem::exists(dir_ / "out.dat");
    r.data = r.wrote ? read("out.dat") : "";
    return r;
  }

  // Compiles test.def on 1 thread and on several; everything must agree.
  void expectSameOnAllThreadCounts(const std::string& what, int* failures) {
    const Result one = compile(1);
    for (unsigned threads : {2u, 5u}) {
      const Result many = compile(threads);
      EXPECT_EQ(many.rc, one.rc) << what << ", " << threads << " threads";
      EXPECT_EQ(many.out, one.out) << what << ", " << threads << " threads";
      EXPECT_EQ(many.wrote, one.wrote) << what << ", " << threads << " threads";
      EXPECT_TRUE(many.data == one.data) << what << ", " << threads << " threads";
    }
    if (one.rc != 0) ++*failures;
  }
};

TEST_F(ThreadedCompileTest, SoundFilesGiveTheSameBytes) {
  write("include.txt", "FIRST\nSECOND\n\nTHIRD\n");
  int failures = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    DefinitionGenerator generator(seed, -1);
    // Up to 20000 entries: about 50000 compressed subentries, a dozen batches of work.
    write("test.def", generator.file(seed == 1   ? 0
                                     : seed == 6 ? 20000
                                                 : 300 * static_cast<int>(seed)));
    expectSameOnAllThreadCounts("seed " + std::to_string(seed), &failures);
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(ThreadedCompileTest, SmallBatchesReusedManyTimesGiveTheSameBytes) {
  // Batches of a few jobs, handed over at every few hundred bytes of entry blocks: over a
  // thousand of them, so that batches and their inputs come back to the reader, oldest first,
  // many times over with every worker count.
  write("include.txt", "FIRST\nSECOND\n\nTHIRD\n");
  DeferredPayloads::setBatchSizeForTests(8, 512);
  setAheadStep(300);
  int failures = 0;
  for (unsigned seed = 21; seed <= 22; ++seed) {
    DefinitionGenerator generator(seed, -1);
    write("test.def", generator.file(3000));
    expectSameOnAllThreadCounts("seed " + std::to_string(seed), &failures);
  }
  DeferredPayloads::setBatchSizeForTests(0, 0);
  setAheadStep(0);
  EXPECT_EQ(failures, 0);
}

TEST_F(ThreadedCompileTest, FailingFilesGiveTheSameMessagesAtTheSamePoint) {
  write("include.txt", "FIRST\nSECOND\n\nTHIRD\n");
  int failures = 0;
  const int kFiles = 16;
  std::mt19937 random(5);
  for (unsigned seed = 100; seed < 100 + kFiles; ++seed) {
    // 2500 entries hold about 8700 subentries; some faults fall beyond the last.
    DefinitionGenerator generator(seed, static_cast<int>(random() % 9500));
    write("test.def", generator.file(2500));
    expectSameOnAllThreadCounts("seed " + std::to_string(seed), &failures);
  }
  // The generator must fail most files but not all, or the comparison shows little.
  EXPECT_GT(failures, kFiles / 2);
  EXPECT_LT(failures, kFiles);
}

TEST_F(ThreadedCompileTest, CompressionOffAndPlainFilesAreUntouched) {
  write("include.txt", "x\n");
  DefinitionGenerator generator(7, -1);
  write("test.def", generator.file(400));
  const Result one = compile(1, {"-n"});
  const Result many = compile(4, {"-n"});
  EXPECT_EQ(one.rc, 0);
  EXPECT_EQ(many.out, one.out);
  EXPECT_TRUE(many.data == one.data);
}

}  // namespace
}  // namespace mrnx::driver
