// The one-pass route against the two passes: generated definition files, sound and faulty in
// every way a file can be (each fault of pass one and pass two, lines too long, conditions,
// quotes and escapes, tabs and odd separators, CR LF ends, Ctrl-Z and NUL bytes, every
// compressed kind with bytes in and outside its set, include files), each compiled by both
// routes, the one-pass route on one thread and on several, must give the same exit code, the
// same standard output and the same data file or none, whether the route writes its entry
// blocks ahead a piece at a time or at the end, behind a right or wrong guess of the entry
// count. The route must also take every sound file itself rather than hand it on.
#include "driver/one_pass.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "deffile/ascii.h"
#include "deffile/text_mode.h"
#include "driver/ahead_writer.h"
#include "driver/memory_buffer.h"
#include "driver/pass_one.h"
#include "driver/pass_two.h"
#include "driver/size_guard.h"
#include "scratch_folder.h"

namespace mrnx::driver {
namespace {

// Writes random definition files line by line from a sound structure, then spoils some of
// them: a line dropped, doubled or replaced by a stray one, a line made too long, a byte that
// text mode or the tokenizer treats apart.
class Generator {
 public:
  explicit Generator(unsigned seed, int maxEntries = 6) : random_(seed), maxEntries_(maxEntries) {}

  std::string file(bool spoil) {
    std::vector<std::string> lines;
    if (pick(2) == 0) lines.push_back("VERSION " + number());
    const int entries = pick(maxEntries_);
    for (int n = 0; n < entries; ++n) entry(&lines);
    if (spoil) {
      const int faults = 1 + pick(2);
      for (int i = 0; i < faults; ++i) this->spoil(&lines);
    }
    std::string text;
    const bool crlf = pick(8) == 0;
    for (const std::string& line : lines) text += line + (crlf && pick(4) != 0 ? "\r\n" : "\n");
    if (pick(10) == 0 && !text.empty()) text.pop_back();  // no line end after the last line
    return text;
  }

 private:
  int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  template <std::size_t kSize>
  const char* oneOf(const char* const (&choices)[kSize]) {
    return choices[static_cast<std::size_t>(pick(static_cast<int>(kSize)))];
  }

  // A keyword as written: in its case, or any mixture.
  std::string keyword(std::string word) {
    if (pick(4) == 0) {
      for (char& c : word) c = pick(2) ? static_cast<char>(c | 0x20) : c;
    }
    return word;
  }
  std::string space() {
    static const char* const kSpaces[] = {" ", " ", " ", "  ", "\t", " \t", "\v", "\f"};
    return pick(6) == 0 ? oneOf(kSpaces) : " ";
  }
  std::string line(const std::vector<std::string>& tokens) {
    std::string text = pick(8) == 0 ? space() : "";
    if (pick(12) == 0) text += std::string(pick(2) ? "IF" : "IFNOT") + space() + symbol() + space();
    for (std::size_t i = 0; i < tokens.size(); ++i) text += (i > 0 ? space() : "") + tokens[i];
    if (pick(10) == 0) text += space();
    return text;
  }
  std::string symbol() { return oneOf({"A", "a", "B", "\"\"", "'A'"}); }

  std::string number() {
    static const char* const kForms[] = {
        "0",          "7",           "-1",        "300",        "0x1F",        "0X41",
        "010",        "12abc",       "abc",       "-0x10",      "+5",          "4294967295",
        "2147483648", "-2147483649", "0x",        "0xFFFFFFFF", "99999999999", "\" 5\"",
        "'-3'",       "-",           "123456789", "1234567890", "0x1234567",   "0x12345678"};
    return pick(3) == 0 ? oneOf(kForms)
                        : std::to_string(pick(3) == 0 ? pick(70000) - 100 : pick(9));
  }
  std::string text() {
    static const char* const kTexts[] = {"word",
                                         "\"two words\"",
                                         "'single'",
                                         "{}",
                                         "'{}'",
                                         "\"a\\tb\"",
                                         "\"^A^z^?\"",
                                         "\"open",
                                         "\"abc\"def",
                                         "\"\"",
                                         "'say \"hi\"'",
                                         "x;y",
                                         "\xC3\xA9t\xC3\xA9",
                                         "\"tab\there\"",
                                         "\"a\\\"b\"",
                                         "'"};
    // Texts inside the sets of the LZW kinds: capitals and the marks of STRCMPK, letters
    // only for STRCMPA, printable text for STRCMPT.
    static const char* const kInSets[] = {
        "WORD", "KEY_7!", "#ROOM_12", "Letters", "x", "\"A door, ajar.\"", "Z"};
    return pick(2) == 0 ? oneOf(kInSets) : oneOf(kTexts);
  }
  std::string fieldType() { return keyword(oneOf({"CHAR", "INT", "LONG", "IGNORE"})); }

  void entry(std::vector<std::string>* lines) {
    lines->push_back(line({keyword("ENTRY")}));
    const int subentries = pick(4);
    for (int m = 0; m < subentries; ++m) subentry(lines);
    if (pick(6) == 0) lines->push_back(pick(2) ? "" : "; a comment");
    lines->push_back(line({keyword("ENDENT")}));
  }

  void subentry(std::vector<std::string>* lines) {
    static const char* const kCompressed[] = {"STRCMP",  "STRCMPK",      "STRCMPT",       "STRCMPA",
                                              "STRCMPX", "RAWDATACOMPX", "FORMATTEDCOMPX"};
    const int family = pick(3);
    std::string kind = family == 0 ? "STRING" : family == 1 ? "RAWDATA" : "FORMATTED";
    if (pick(5) < 2) kind = oneOf(kCompressed);
    std::vector<std::string> head = {keyword("SUBENTRY"), keyword(kind)};
    if (pick(10) == 0) head.push_back("extra");
    lines->push_back(line(head));
    const int body = pick(5);
    const bool strings = kind.starts_with("STR");
    const bool records = kind.starts_with("FORMATTED");
    if (records) {
      if (pick(3) == 0) lines->push_back(line({keyword("DEFINE"), "big", number()}));
      std::vector<std::string> format = {keyword("FORMAT")};
      const int fields = pick(4);
      for (int i = 0; i < fields; ++i) format.push_back(fieldType());
      lines->push_back(line(format));
      for (int i = 0; i < body; ++i) {
        if (pick(4) == 0) {
          lines->push_back(line({keyword("DEFINE"), pick(2) ? "Big" : "ten", number()}));
          continue;
        }
        std::vector<std::string> data = {keyword("DATA")};
        for (int f = 0; f < fields; ++f) data.push_back(pick(3) == 0 ? "BIG" : number());
        lines->push_back(line(data));
      }
    } else {
      for (int i = 0; i < body; ++i) {
        if (strings) {
          lines->push_back(pick(12) == 0
                               ? line({keyword("STRFILE"), pick(2) ? "include.txt" : "upper.txt"})
                               : line({keyword("STRING"), text()}));
          continue;
        }
        std::vector<std::string> values = {keyword(oneOf({"DB", "DW", "DD", "DDU"}))};
        const int count = 1 + pick(5);
        for (int v = 0; v < count; ++v) values.push_back(number());
        lines->push_back(line(values));
      }
    }
    lines->push_back(line({keyword("ENDSUB")}));
  }

  void spoil(std::vector<std::string>* lines) {
    static const char* const kStray[] = {"ENTRY",
                                         "SUBENTRY STRING",
                                         "SUBENTRY BOGUS",
                                         "ENDSUB",
                                         "ENDENT",
                                         "VERSION 3",
                                         "VERSION",
                                         "STRING a b",
                                         "DB",
                                         "DB 1",
                                         "DEFINE x",
                                         "DATA 1",
                                         "FORMAT",
                                         "FORMAT WORD",
                                         "BOGUS line",
                                         "IF",
                                         "IF A",
                                         "IFNOT B ;x",
                                         "ENTRY x",
                                         "ENDSUB x",
                                         "STRFILE missing.txt",
                                         "DATA nosuch",
                                         "STRING x"};
    if (lines->empty()) {
      lines->push_back(oneOf(kStray));
      return;
    }
    const auto at = static_cast<std::size_t>(pick(static_cast<int>(lines->size())));
    std::string& line = (*lines)[at];
    switch (pick(8)) {
      case 0: lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(at)); break;
      case 1: lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(at), line); break;
      case 2: lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(at), oneOf(kStray)); break;
      case 3:
        line += std::string(static_cast<std::size_t>(82 + pick(10)), pick(2) ? ' ' : 'x');
        break;
      case 4:
        line.insert(static_cast<std::size_t>(pick(static_cast<int>(line.size()) + 1)), 1, '\0');
        break;
      case 5:
        line.insert(static_cast<std::size_t>(pick(static_cast<int>(line.size()) + 1)), "\x1a");
        break;
      case 6:
        line.insert(static_cast<std::size_t>(pick(static_cast<int>(line.size()) + 1)), "\r");
        break;
      default:
        line.insert(static_cast<std::size_t>(pick(static_cast<int>(line.size()) + 1)), "\x01");
        break;
    }
  }

  std::mt19937 random_;
  int maxEntries_;
};

class StringPieces final : public PieceSink {
 public:
  void put(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

class OnePassTest : public ScratchFolder {
 protected:
  struct Outcome {
    int rc;
    std::string output;
    std::string data;  // the data file, or "none"
  };

  void SetUp() override {
    ScratchFolder::SetUp();
    write("include.txt", "first\nsecond line\n{}\n");
    write("upper.txt", "ALPHA\nBETA_2!\n");
  }

  Outcome compile(const std::vector<std::string>& args, Route route, unsigned threads) {
    std::filesystem::remove(dir_ / "out.dat");
    const int rc = run(args, threads, route);
    const bool made = std::filesystem::exists(dir_ / "out.dat");
    return {rc, output_, made ? read("out.dat") : "none"};
  }

  // The run of `args` by the two passes on one thread, against the one-pass route on one
  // thread and on several.
  void expectSameRuns(const std::vector<std::string>& args, const std::string& what) {
    const Outcome two = compile(args, Route::kTwoPasses, 1);
    for (const unsigned threads : {1u, 3u}) {
      const Outcome one = compile(args, Route::kOnePassFirst, threads);
      ASSERT_EQ(one.rc, two.rc) << what << " threads " << threads << "\n" << read("in.def");
      ASSERT_EQ(one.output, two.output) << what << " threads " << threads << "\n" << read("in.def");
      ASSERT_EQ(one.data, two.data) << what << " threads " << threads << "\n" << read("in.def");
    }
  }
};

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

// The common lines the route reads straight from the text, at the longest a line may be and
// one byte past it, far from the end of the text and near it: both routes take or refuse the
// same lines.
TEST_F(OnePassTest, BothRoutesReadCommonLinesUpToTheLongestLine) {
  const auto values = [](const char* keyword, std::size_t length) {
    std::string line = keyword;
    while (line.size() + 2 <= length) line += " 7";
    if (line.size() < length) line += "0";  // the last value takes the odd byte
    return line;
  };
  const auto quoted = [](std::size_t length) {
    return "STRING \"" + std::string(length - 9, 'q') + "\"";
  };
  // A FORMAT line of CHAR and INT fields, and a DATA line of as many values.
  const auto fields = [](std::size_t length) {
    std::size_t ints = 0;
    while ((length - 6 - 4 * ints) % 5 != 0) ++ints;
    std::string format = "FORMAT";
    std::string data = "DATA";
    for (std::size_t n = 0; n < ints + (length - 6 - 4 * ints) / 5; ++n) {
      format += n < ints ? " INT" : " CHAR";
      data += " 7";
    }
    return format + "\n" + data + "\n";
  };
  for (const std::size_t length : {86u, 87u, 88u, 89u, 90u}) {
    // One line at a time: the first line too long is the one both routes report.
    const std::string subentries[] = {"SUBENTRY RAWDATA\n" + values("DB", length) + "\nENDSUB\n",
                                      "SUBENTRY RAWDATA\n" + values("DW", length) + "\nENDSUB\n",
                                      "SUBENTRY RAWDATA\n" + values("DDU", length) + "\nENDSUB\n",
                                      "SUBENTRY STRING\n" + quoted(length) + "\nENDSUB\n",
                                      "SUBENTRY FORMATTED\n" + fields(length) + "ENDSUB\n"};
    for (const std::string& subentry : subentries) {
      for (const bool nearEnd : {false, true}) {
        std::string def = "ENTRY\n" + subentry + "ENDENT\n";
        if (!nearEnd) {
          for (int i = 0; i < 8; ++i) def += "ENTRY\nSUBENTRY STRING\nSTRING {}\nENDSUB\nENDENT\n";
        }
        write("in.def", def);
        expectSameRuns({"-iin.def", "-oout.dat"}, subentry);
      }
    }
  }
}

// The data file guard: a file past the limit is refused the same way by both routes, plain
// and compressed, and so is a compressed file whose payloads pass it.
TEST_F(OnePassTest, BothRoutesRefuseADataFilePastTheGuard) {
  for (const char* kind : {"RAWDATA", "RAWDATACOMPX"}) {
    std::string def = "ENTRY\nSUBENTRY STRCMP\nSTRING \"a few words\"\nENDSUB\n";
    def += std::string("SUBENTRY ") + kind + "\n";
    for (int i = 0; i < 40; ++i) def += "DD 1 2 3 " + std::to_string(i * 7919) + "\n";
    def += "ENDSUB\nENDENT\n";
    write("in.def", def);
    for (const std::uint64_t limit : {30u, 50u, 100u, 200u, 300u, 700u}) {
      setDataFileLimit(limit);
      expectSameRuns({"-iin.def", "-oout.dat"}, std::string(kind) + std::to_string(limit));
      setDataFileLimit(0);
    }
  }
}

// The blocks written ahead behind a guessed index: a guess too low (entries written in other
// cases or indented), right, or too high (an ENTRY line after the Ctrl-Z end of the text)
// moves them, or not, to the same data file the two passes write, handed off entry by entry
// or at the end, plain or with compressed payloads written among them batch by batch, on one
// thread or several; a file the route hands on after writing some blocks ahead is written
// afresh.
TEST_F(OnePassTest, BlocksWrittenAheadLandWhereTheTwoPassesPutThem) {
  const std::string entry = "SUBENTRY STRING\nSTRING \"some text\"\nENDSUB\nENDENT\n";
  const std::string packed =
      "SUBENTRY STRCMP\nSTRING \"packed\"\nENDSUB\nSUBENTRY RAWDATACOMPX\nDB 1 2 1 2\nENDSUB\n";
  const std::string cases[] = {
      "ENTRY\n" + entry + "entry\n" + entry + "  ENTRY\n" + entry + "Entry\r\n" + entry,
      "VERSION 3\r\nENTRY\r\n" + entry + "ENTRY\n" + entry + "ENTRY",
      "ENTRY\n" + entry + "\x1a" + "ENTRY\n" + entry + "ENTRY\n" + entry,
      "ENTRY\n" + entry + "ENTRY\n" + entry + "ENTRY\nSUBENTRY STRING\nSTRING \"open\"\n",
      // Blocks handed off until a compressed subentry, held from there on.
      "ENTRY\n" + entry + "ENTRY\nSUBENTRY STRCMP\nSTRING \"packed\"\nENDSUB\n" + entry +
          "ENTRY\nSUBENTRY RAWDATACOMPX\nDB 1 2 1 2 1 2\nENDSUB\nENDENT\n",
      // Compressed payloads behind a guess too low, too high, and a file handed on.
      "ENTRY\n" + packed + entry + "entry\n" + packed + entry + " ENTRY\n" + entry,
      "ENTRY\n" + packed + entry + "ENTRY\n" + entry + "\x1a" + "ENTRY\n" + entry,
      "ENTRY\n" + packed + entry + "ENTRY\n" + packed + "SUBENTRY STRCMPK\nSTRING lower\nENDSUB\n",
  };
  for (const std::string& text : cases) {
    std::string def;
    for (int i = 0; i < 40; ++i) def += text.substr(0, text.find('\x1a'));
    def += text;
    write("in.def", def);
    const Outcome two = compile({"-iin.def", "-oout.dat"}, Route::kTwoPasses, 1);
    for (const std::size_t step : {1, 0}) {
      for (const unsigned threads : {1u, 3u}) {
        setAheadStep(step);
        DeferredPayloads::setBatchSizeForTests(3, 64);
        const Outcome one = compile({"-iin.def", "-oout.dat"}, Route::kOnePassFirst, threads);
        DeferredPayloads::setBatchSizeForTests(0, 0);
        setAheadStep(0);
        EXPECT_EQ(one.rc, two.rc) << text;
        EXPECT_EQ(one.output, two.output) << text;
        EXPECT_TRUE(one.data == two.data) << text;
        // The fixture's include files, and no temporary file left behind.
        std::vector<std::string> expected = {"in.def", "include.txt", "upper.txt"};
        if (two.data != "none") expected.insert(expected.begin() + 2, "out.dat");
        EXPECT_EQ(files(), expected) << text;
      }
    }
  }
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
