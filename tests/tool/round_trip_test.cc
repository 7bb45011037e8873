// The round trip mrnxc -> decompile -> mrnxc: the second data file must equal the first byte
// for byte, and verify must pass on the first. Run on the compiler's own end-to-end cases, on
// the bundled examples, and on generated definition files of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string_view>

#include "reader/data_file.h"
#include "reader/file_check.h"
#include "tests/reader/data_file_builder.h"
#include "tests/tool/compiler_runner.h"
#include "tests/tool/tool_runner.h"

namespace mrnx::testing {
namespace {

namespace fs = std::filesystem;

// Both helpers end in the same check: roundTrip builds the first data file from text, while tests
// that already hold a data file call expectRoundTrip directly. The name becomes a folder and file
// name under dir_, so it has to be distinct within one test.
class RoundTripTest : public TempDirTest {
 protected:
  // Compiles the definition file `text` (with include files) in a fresh folder, checks the
  // result, decompiles it, compiles that and expects the same bytes. Returns the first bytes.
  Bytes roundTrip(const std::string& name, const std::string& text,
                  const std::vector<std::pair<std::string, std::string>>& includes = {},
                  const std::vector<std::string>& options = {}) {
    fs::path source = dir_ / name;
    fs::create_directories(source);
    writeText(name + "/mrnxdata.def", text);
    for (const auto& [file, content] : includes) writeText(name + "/" + file, content);
    // A fatal ASSERT needs a function returning void, so a failed compile is only recorded here
    // and the steps below still run.
    EXPECT_EQ(runCompiler(source, options), 0) << name;
    Bytes first = readFile((source / "mrnx.dat").string());
    expectRoundTrip(name, first);
    return first;
  }

  // Returning void lets this use ASSERT, but a fatal failure leaves only this function: the
  // calling test goes on with its next case.
  void expectRoundTrip(const std::string& name, const Bytes& first) {
    // The check runs in-process on the bytes, and every problem it lists becomes a failure of its
    // own, so the output shows what was wrong and not just that something was.
    std::vector<reader::Problem> problems;
    reader::CheckSummary summary;
    EXPECT_TRUE(reader::checkDataFile(first, &problems, &summary)) << name;
    for (const reader::Problem& p : problems) ADD_FAILURE() << name << ": " << formatProblem(p);

    std::string dat = writeFile(name + ".dat", first);
    fs::path back = dir_ / (name + "-back");
    ToolRun run = runMrnxTool({"decompile", dat, "-o", back.string()});
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    ASSERT_EQ(runCompiler(back), 0)
        << name << ": " << readFile((back / "mrnxc.log").string()).size();
    EXPECT_EQ(readFile((back / "mrnx.dat").string()), first) << name;
  }
};

TEST_F(RoundTripTest, CompilerCasesVerifyAndComeBack) {
  int seen = 0;
  for (const auto& item : fs::directory_iterator(MRNX_DRIVER_CASES_DIR)) {
    fs::path hex = item.path() / "expected.hex";
    // Case folders without an expected.hex have no data file to start from and are not counted.
    if (!fs::exists(hex)) continue;
    std::ifstream in(hex);
    Bytes bytes;
    // The file holds hex bytes separated by white space: "0a ff" gives the bytes 10 and 255.
    for (std::string pair; in >> pair;)
      bytes.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
    expectRoundTrip(item.path().filename().string(), bytes);
    ++seen;
  }
  // Without this floor, a case folder that lost its files would let the test pass having checked
  // nothing.
  EXPECT_GT(seen, 5);
}

TEST_F(RoundTripTest, BundledExamples) {
  int seen = 0;
  // The directory iterator throws on a missing folder, so the folder is tested first and its
  // absence leads to the skip at the end.
  if (fs::exists(MRNX_EXAMPLES_DIR)) {
    for (const auto& item : fs::recursive_directory_iterator(MRNX_EXAMPLES_DIR)) {
      if (item.path().filename() != "mrnxdata.def") continue;
      // Each example compiles as it stands and with its DEMO lines chosen.
      Bytes variants[2];
      for (int demo = 0; demo < 2; ++demo) {
        // The first example gives example1 and example1-demo. seen grows only after both variants,
        // so the pair shares one number.
        const std::string name =
            std::string("example") + std::to_string(seen + 1) + (demo ? "-demo" : "");
        fs::path copy = dir_ / name;
        fs::copy(item.path().parent_path(), copy, fs::copy_options::recursive);
        // A data file bundled with the example must not survive into the copy, where it could be
        // read in place of the compiler's result.
        fs::remove(copy / "mrnx.dat");
        const std::vector<std::string> options =
            demo ? std::vector<std::string>{"-dDEMO"} : std::vector<std::string>{};
        ASSERT_EQ(runCompiler(copy, options), 0) << item.path() << " " << name;
        variants[demo] = readFile((copy / "mrnx.dat").string());
        expectRoundTrip(name, variants[demo]);
      }
      ++seen;
      const Bytes text = readFile(item.path().string());
      const std::string_view demoWord = "IF DEMO";
      // Only an example whose text contains "IF DEMO" has to give two different data files; for
      // the others equal variants are fine.
      if (std::search(text.begin(), text.end(), demoWord.begin(), demoWord.end()) != text.end()) {
        EXPECT_NE(variants[0], variants[1]) << item.path() << ": DEMO lines changed nothing";
      }
    }
  }
  if (seen == 0) GTEST_SKIP() << "no examples/ folder with a mrnxdata.def in this tree";
}

TEST_F(RoundTripTest, EdgeShapesOfPlainKinds) {
  // Reading a line drops one 04 from its end. So ab 04 04 keeps a single 04, a lone 04 leaves an
  // empty string, and {} and the blank line are empty too, while the blank before x stays.
  std::string fourBytes = "ab\x04\x04\n\x04\n{}\n\n x\n";  // "ab\x04", "", "", "", " x"
  // Covers the lowest 32-bit version, an entry with no subentries, subentries with no content, the
  // escapes for LF, CR and 0x1A, and negative values in each FORMAT width.
  roundTrip("edges",
            "VERSION -2147483648\n"
            "ENTRY\nENDENT\n"
            "ENTRY\nSUBENTRY STRING\nENDSUB\nSUBENTRY RAWDATA\nENDSUB\nENDENT\n"
            "ENTRY\nSUBENTRY STRING\nSTRING {}\nSTRING \"\"\nSTRFILE inc.txt\n"
            "STRING \"a\\nb^Zc\\rd\"\nSTRING \"^^\\\\\\\"'\"\nENDSUB\n"
            "SUBENTRY FORMATTED\nFORMAT CHAR INT LONG\nDATA 1 2 3\nDATA -1 -2 -3\nENDSUB\nENDENT\n",
            {{"inc.txt", fourBytes}});
  // Long strings: one ending in 04, the longest that ends in 04, the longest of all.
  const std::vector<std::pair<std::string, std::string>> longIncludes = {
      {"l1.txt", std::string(100, 'L') + "\x04\x04\n" + std::string(200, 'l') + "\n"},
      {"l2.txt", std::string(253, 'M') + "\x04\x04"},
      {"l3.txt", std::string(255, 'N')},
  };
  // The second and third files have no line feed: their 255 bytes already fill one read, so such a
  // string can only be the last of its file.
  const std::string longBody = "STRFILE l1.txt\nSTRFILE l2.txt\nSTRFILE l3.txt\nSTRING x\n";
  Bytes longFile = roundTrip("long strings",
                             "ENTRY\nSUBENTRY STRING\n" + longBody + "ENDSUB\nSUBENTRY " +
                                 "STRCMPX" + "\n" + longBody + "ENDSUB\nENDENT\n",
                             longIncludes);
  reader::DataFile file;
  std::string error;
  ASSERT_TRUE(reader::DataFile::open(longFile, &file, &error)) << error;
  // Each string is stored with its ending 0. After one 04 is dropped, l1 gives 101 + 1 and 200 +
  // 1, l2 gives 254 + 1, l3 gives 255 + 1 and x gives 1 + 1, 816 bytes in all.
  EXPECT_EQ(file.findSubentry(1, 1)->storedLength, 102u + 201 + 255 + 256 + 2);
  roundTrip("nothing", "");
  roundTrip("no compression",
            "ENTRY\nSUBENTRY STRCMPA\nSTRING Hello\nENDSUB\nSUBENTRY RAWDATACOMPX\nDB 1 2\n"
            "ENDSUB\nENDENT\n",
            {}, {"-n"});
}

// Random strings of any byte but 0: bytes that a line cannot hold raw are written as escapes
// on STRING lines, everything else goes raw into included files, long lines included.
class GeneratedDefinition {
 public:
  // The seed fixes every draw, so a failing file can be made again, but only with the same
  // standard library: the distributions' results differ between implementations.
  explicit GeneratedDefinition(std::uint32_t seed) : random_(seed) {}

  std::string randomString(std::size_t most) {
    std::size_t length = std::uniform_int_distribution<std::size_t>(0, most)(random_);
    std::string s;
    for (std::size_t i = 0; i < length; ++i) {
      // 0 is left out because it ends a string. The draw is an int because
      // uniform_int_distribution does not take character types.
      s += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random_));
    }
    return s;
  }

  // A STRING line holding `s` (at most 38 bytes), every byte escaped or plain.
  static std::string stringLine(const std::string& s) {
    // The limit of 38 bytes keeps the line legal even if every byte needs two characters: 7 for
    // STRING and its blank, 2 quotes and 76 make 85, within the 88 a line may have.
    std::string token = "\"";
    for (unsigned char c : s) {
      if (c == '\n')
        token += "\\n";
      else if (c == '\r')
        token += "\\r";
      else if (c == 0x1A)
        token += "^Z";
      else if (c == '"' || c == '\\')
        token += std::string("\\") + static_cast<char>(c);
      else if (c == '^')
        token += "^^";
      else
        token += static_cast<char>(c);
    }
    return "STRING " + token + "\"\n";
  }

  // An included line for `s`: no LF, CR or 0x1A, at most 253 bytes.
  static std::string includeLine(const std::string& s) {
    std::string clean;
    for (char c : s) {
      if (c != '\n' && c != '\r' && c != '\x1a') clean += c;
    }
    // This test follows the cleaning because dropping a byte can create the pair: {, CR, } becomes
    // {}, which would be read as the empty string.
    if (clean == "{}") clean = "{ }";
    // Reading removes one 04 from the end, so a second one preserves the first. With 253 bytes,
    // the extra 04 and the line feed make exactly the 255 of one read.
    if (!clean.empty() && clean.back() == '\x04') clean += '\x04';
    return clean + "\n";
  }

  // Returns only the lines of the body. The files they name are appended to includes, and the
  // caller must write those before compiling.
  std::string stringBody(const std::string& name, int subentry,
                         std::vector<std::pair<std::string, std::string>>* includes) {
    std::string body;
    int lines = std::uniform_int_distribution<int>(0, 6)(random_);
    for (int i = 0; i < lines; ++i) {
      if (std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
        std::string s = randomString(38);
        // No line can give {} as a string of two characters, so it is replaced by a string that
        // can come back.
        if (s == "{}") s = "{}{}";
        body += s.empty() ? "STRING {}\n" : stringLine(s);
      } else {
        // Name, subentry and line number together keep file names apart, as in e0_1_3.txt; a clash
        // would overwrite an earlier file's strings.
        std::string file = name + std::string("_") + std::to_string(subentry) + std::string("_") +
                           std::to_string(i) + ".txt";
        std::string text;
        int count = std::uniform_int_distribution<int>(0, 4)(random_);
        for (int k = 0; k < count; ++k) text += includeLine(randomString(252));
        includes->push_back({file, text});
        body += "STRFILE " + file + "\n";
      }
    }
    return body;
  }

  std::string bytesBody(std::size_t most) {
    std::string body;
    std::size_t values = std::uniform_int_distribution<std::size_t>(0, most)(random_);
    const char* commands[] = {"DB", "DW", "DD", "DDU"};
    // Eight values go on a line, so 10 values give lines of 8 and 2. The longest line, DDU with
    // eight values like -70000, has 3 + 8 * 7 = 59 characters. No values give an empty body.
    for (std::size_t i = 0; i < values; i += 8) {
      body += commands[std::uniform_int_distribution<int>(0, 3)(random_)];
      for (std::size_t k = i; k < values && k < i + 8; ++k) {
        body += ' ';
        body += std::to_string(std::uniform_int_distribution<int>(-70000, 70000)(random_));
      }
      body += "\n";
    }
    return body;
  }

  // Returned by reference so that the tests and the helpers draw from one sequence; a copy would
  // repeat draws.
  std::mt19937& random() { return random_; }

 private:
  std::mt19937 random_;
};

TEST_F(RoundTripTest, GeneratedPlainFiles) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    GeneratedDefinition gen(seed);
    std::vector<std::pair<std::string, std::string>> includes;
    std::string name = std::string("plain") + std::to_string(seed);
    std::string text = std::string("VERSION ") + std::to_string(seed * 1000) + "\n";
    int entries = std::uniform_int_distribution<int>(0, 5)(gen.random());
    for (int e = 0; e < entries; ++e) {
      text += "ENTRY\n";
      int subs = std::uniform_int_distribution<int>(0, 3)(gen.random());
      for (int s = 0; s < subs; ++s) {
        bool strings = std::uniform_int_distribution<int>(0, 1)(gen.random()) == 0;
        std::string tag = "e";
        tag += std::to_string(e);
        text += strings ? "SUBENTRY STRING\n" : "SUBENTRY RAWDATA\n";
        // Only the chosen helper runs and draws, so the kind picked here also changes everything
        // generated after it for this seed.
        text += strings ? gen.stringBody(tag, s, &includes) : gen.bytesBody(60);
        text += "ENDSUB\n";
      }
      text += "ENDENT\n";
    }
    roundTrip(name, text, includes);
  }
}

TEST_F(RoundTripTest, GeneratedCompressedFiles) {
  const char* stringKinds[] = {"STRCMP", "STRCMPT", "STRCMPX"};
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    GeneratedDefinition gen(seed);
    std::vector<std::pair<std::string, std::string>> includes;
    std::string text = "ENTRY\n";
    for (int s = 0; s < 3; ++s) {
      // STRCMPT takes printable ASCII and 0x01 only, so its strings come from a STRING line.
      std::string kind = stringKinds[s];
      text += "SUBENTRY " + kind + "\n";
      // This branch draws nothing from the generator; ^A is the spelling of the byte 0x01.
      if (kind == "STRCMPT") {
        text += "STRING \"Hello, world ~ 0123\"\nSTRING {}\nSTRING \"^A\"\n";
      } else {
        text += gen.stringBody("c", s, &includes);
      }
      text += "ENDSUB\n";
    }
    text += "SUBENTRY STRCMPA\nSTRING Hello\nSTRING World\nENDSUB\n";
    text += "SUBENTRY STRCMPK\nSTRING \"HELLO_1#!\"\nENDSUB\n";
    text += "SUBENTRY RAWDATACOMPX\n";
    // The upper bound grows with the seed, from 400 values to 3200.
    text += gen.bytesBody(seed * 400);
    text += "ENDSUB\n";
    text += "SUBENTRY FORMATTEDCOMPX\nFORMAT INT CHAR\nDATA 1 2\nDATA 3 4\nENDSUB\n";
    text += "SUBENTRY STRCMPX\nENDSUB\nENDENT\n";
    roundTrip(std::string("compressed") + std::to_string(seed), text, includes);
  }
}

}  // namespace
}  // namespace mrnx::testing
