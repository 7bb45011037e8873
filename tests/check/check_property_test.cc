// Generated definition files, sound and faulty, of every kind, with IF/IFNOT lines, STRFILE
// includes, and with and without -n, checked beside the compiler itself: the checker reports
// an error exactly when mrnxc fails for a reason in the file, its verdict is mrnxc's exit
// code, its first error stands at the line mrnxc names first, and it reports none when
// mrnxc prints "done.".
#include <map>
#include <random>
#include <sstream>

#include "tests/check/check_fixture.h"
#include "tests/support/child_process.h"

namespace mrnx::testing {
namespace {

struct Generated {
  std::string text;
  std::vector<std::string> symbols;
  bool compression = true;
};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  Generated next() {
    Generated g;
    g.compression = chance(70);
    if (chance(50)) g.symbols.push_back("A");
    if (chance(30)) g.symbols.push_back("b");
    out_.str("");
    if (chance(30)) line("VERSION " + std::to_string(pick(9)));
    const int entries = 1 + pick(3);
    for (int e = 0; e < entries; ++e) entry();
    g.text = out_.str();
    return g;
  }

 private:
  bool chance(int percent) { return pick(100) < percent; }
  int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  // A fault of pass one in about every 60 opportunities, one that only pass two finds in
  // about every 15.
  bool fault() { return pick(60) == 0; }
  bool bodyFault() { return pick(15) == 0; }

  void line(const std::string& text) {
    if (chance(8)) {
      out_ << (chance(50) ? "IF " : "IFNOT ") << (chance(50) ? "A" : "B") << " " << text << "\n";
    } else {
      out_ << text << "\n";
    }
    if (chance(5)) out_ << (chance(50) ? "; a comment\n" : "\n");
  }

  void entry() {
    line(fault() ? "ENTRY 1" : "ENTRY");
    const int subentries = pick(4);
    for (int s = 0; s < subentries; ++s) subentry();
    if (fault()) line("STIRNG x");
    if (!fault()) line("ENDENT");
  }

  void subentry() {
    static const char* kKinds[] = {"STRING",         "RAWDATA",     "STRCMP",  "STRCMPK",
                                   "STRCMPT",        "STRCMPA",     "STRCMPX", "FORMATTED",
                                   "FORMATTEDCOMPX", "RAWDATACOMPX"};
    const int kind = pick(10);
    line(std::string("SUBENTRY ") + (fault() ? "STRIGN" : kKinds[kind]));
    const int lines = pick(5);
    if (kind == 1 || kind == 9) {
      for (int i = 0; i < lines; ++i) rawLine();
    } else if (kind == 7 || kind == 8) {
      formattedBody(lines);
    } else {
      for (int i = 0; i < lines; ++i) stringLine(kind);
    }
    if (fault()) line("DB 1");                            // misplaced, or in place
    if (fault()) line("STRING " + std::string(90, 'x'));  // too long
    if (!bodyFault()) line("ENDSUB");                     // else the next SUBENTRY is inside it
  }

  void rawLine() {
    static const char* kCommands[] = {"DB", "DW", "DD", "DDU"};
    std::string text = kCommands[pick(4)];
    const int values = fault() ? 0 : 1 + pick(4);
    for (int v = 0; v < values; ++v) text += " " + std::to_string(pick(400) - 100);
    line(text);
  }

  void stringLine(int kind) {
    // Texts that fit some LZW sets and not others.
    static const char* kTexts[] = {"HELLO", "Hello", "hello_1",       "\"two words\"",
                                   "{}",    "A#!_9", "\"tab\\there\""};
    if (chance(20)) {
      line(std::string("STRFILE ") +
           (bodyFault() ? "missing.txt" : (chance(50) ? "up.txt" : "low.txt")));
    } else if (fault()) {
      line("STRING a b");
    } else {
      line(std::string("STRING ") + kTexts[pick(7)]);
    }
    (void)kind;
  }

  void formattedBody(int lines) {
    static const char* kTypes[] = {"CHAR", "INT", "LONG", "IGNORE"};
    if (chance(80)) line("DEFINE ten 10");
    if (fault()) line("DATA 1");  // before the FORMAT
    const int fields = pick(4);
    std::string format = "FORMAT";
    for (int f = 0; f < fields; ++f)
      format += std::string(" ") + (bodyFault() ? "WORD" : kTypes[pick(4)]);
    line(format);
    for (int i = 0; i < lines; ++i) {
      std::string data = "DATA";
      const int values = bodyFault() ? fields + 1 : fields;
      for (int v = 0; v < values; ++v) {
        data += bodyFault() ? " nine" : chance(30) ? " ten" : " " + std::to_string(pick(300));
      }
      line(data);
    }
  }

  std::mt19937 random_;
  std::ostringstream out_;
};

struct CompilerRun {
  int status = -1;
  std::string log;
};

CompilerRun compile(const Generated& g) {
  std::vector<std::string> args;
  for (const std::string& s : g.symbols) args.push_back("-d" + s);
  if (!g.compression) args.push_back("-n");
  const ChildResult run = runChild(MRNX_MRNXC, args, std::filesystem::current_path());
  return {run.exitCode, run.output};
}

// The first line number pass one names ("12:Unknown command: X", "12: Line too long").
long long firstNamedLine(const std::string& log) {
  std::istringstream lines(log.substr(log.find("Pass one...")));
  for (std::string line; std::getline(lines, line);) {
    std::size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
      ++digits;
    }
    if (digits > 0 && digits < line.size() && line[digits] == ':') {
      return std::stoll(line.substr(0, digits));
    }
  }
  return 0;
}

TEST_F(CheckFolderTest, AgreesWithTheCompilerOnGeneratedFiles) {
  writeFile("up.txt", "UPPER CASE ONLY\nTWO\n");
  writeFile("low.txt", "lower case\n\x07 bell\n");
  Generator generator(20261220);
  int failures = 0;
  int passes = 0;
  std::map<int, int> exitCodes;
  for (int i = 0; i < 400; ++i) {
    const Generated g = generator.next();
    writeFile("mrnxdata.def", g.text);
    const CompilerRun compiled = compile(g);
    ASSERT_GE(compiled.status, 0);
    const check::CheckOutcome outcome = runCheck(g.text, g.symbols, g.compression);
    SCOPED_TRACE("case " + std::to_string(i) + ":\n" + g.text + "\nmrnxc:\n" + compiled.log);
    const bool failed = compiled.status >= 3 && compiled.status <= 9;
    ASSERT_TRUE(failed || compiled.status == 0);
    EXPECT_EQ(outcome.errors > 0, failed);
    EXPECT_EQ(outcome.verdict, compiled.status);
    if (compiled.status == 0) {
      EXPECT_NE(compiled.log.find("\ndone.\n"), std::string::npos);
      ++passes;
    } else {
      ++failures;
    }
    if (compiled.status == 4 && !outcome.diagnostics.empty()) {
      const check::Diagnostic* first = nullptr;
      for (const check::Diagnostic& d : outcome.diagnostics) {
        if (d.severity == check::Severity::kError) {
          first = &d;
          break;
        }
      }
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(first->line, firstNamedLine(compiled.log));
    }
    ++exitCodes[compiled.status];
    if (HasFailure()) break;
  }
  // The generator makes both kinds of file in fair numbers.
  EXPECT_GT(passes, 30);
  EXPECT_GT(failures, 30);
  // Every exit code a file can cause is among them.
  for (int code : {0, 3, 4, 5, 6, 7, 8, 9}) EXPECT_GT(exitCodes[code], 0) << code;
}

}  // namespace
}  // namespace mrnx::testing
