// The checker's quick way, mrnxc's one-pass route with the checker's watch (shown the lines by
// the route, or reading them itself beside it), against the two passes, which are the
// reference: on generated definition files, sound or with one condition of each warning
// (values that are no number or do not fit, DEFINEs given twice or never used, long include
// lines, NUL bytes, empty subentries and entries, lone IF/IFNOT symbols, a compressed kind
// under -n), with IF/IFNOT lines, STRFILE includes, -W switches and --max-errors, whatever the
// quick way reports is what the two passes report, diagnostic for diagnostic; it takes every
// sound file of plain kinds, and many with value warnings, which it places itself.
#include <map>
#include <random>
#include <sstream>

#include "deffile/text_mode.h"
#include "fileio/mapped_file.h"
#include "tests/check/check_fixture.h"

namespace mrnx::testing {
namespace {

struct Generated {
  std::string text;
  std::vector<std::string> symbols;
  bool compression = true;
  std::vector<std::string> switches;
  long long maxErrors = 0;
};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  // A sound file, or with `spoil` one or two conditions the checker may warn about.
  Generated next(bool spoil) {
    g_ = Generated();
    g_.compression = chance(70);
    if (chance(50)) g_.symbols.push_back("A");
    if (chance(20)) g_.symbols.push_back("b");
    spoil_ = spoil ? 1 + pick(2) : 0;
    out_.str("");
    if (chance(30)) line("VERSION " + std::string(spoilNow() ? oneOf(kBadDecimals) : "3"));
    const int entries = 1 + pick(4);
    for (int e = 0; e < entries; ++e) entry();
    // A spoiler the body did not use goes at the end.
    while (spoil_ > 0 && spoilNow()) out_ << "IF TYPO" << pick(9) << " ENTRY\n";
    g_.text = out_.str();
    if (spoil && chance(30)) g_.text += std::string("; a NUL \0 here\n", 15);
    switches();
    if (chance(10)) g_.maxErrors = 1 + pick(2);
    return g_;
  }

 private:
  static constexpr const char* kBadDecimals[] = {"1x", "0x10", "99999999999", "+", "abc"};
  static constexpr const char* kBadValues[] = {
      "12abc", "abc", ";", "0x", "300", "70000", "-40000", "5000000000", "0x123456789", "+1"};

  bool chance(int percent) { return pick(100) < percent; }
  int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  template <std::size_t kSize>
  const char* oneOf(const char* const (&choices)[kSize]) {
    return choices[static_cast<std::size_t>(pick(static_cast<int>(kSize)))];
  }
  // Whether to put a spoiler here: about one chance in ten while some are left.
  bool spoilNow() {
    if (spoil_ == 0 || !chance(10)) return false;
    --spoil_;
    return true;
  }

  void line(const std::string& text) {
    out_ << text << (chance(10) ? "\r\n" : "\n");
    if (chance(4)) out_ << (chance(50) ? "; a comment\n" : "\n");
  }

  // A payload line, or a pair of them under IF and IFNOT of one symbol, of which one counts
  // whatever is defined; or, spoilt, one under a symbol that no other line names.
  void payload(const std::string& text) {
    if (chance(15)) {
      const char* symbol = oneOf({"A", "B", "a"});
      line(std::string(chance(50) ? "IF " : "if ") + symbol + " " + text);
      line(std::string(chance(50) ? "IFNOT " : "ifnot ") + symbol + " " + text);
    } else if (spoilNow()) {
      line("IF LONE" + std::to_string(pick(1000)) + " " + text);
      line(text);
    } else {
      line(text);
    }
  }

  void entry() {
    line("ENTRY");
    const int subentries = spoilNow() ? 0 : 1 + pick(3);
    for (int s = 0; s < subentries; ++s) subentry();
    line("ENDENT");
  }

  void subentry() {
    static const char* const kStrings[] = {"STRING",  "STRCMP",  "STRCMPK",
                                           "STRCMPT", "STRCMPA", "STRCMPX"};
    static const char* const kRaw[] = {"RAWDATA", "RAWDATACOMPX"};
    static const char* const kFormatted[] = {"FORMATTED", "FORMATTEDCOMPX"};
    const int kind = pick(3);
    // Compressed kinds too, which compile plain under -n.
    const bool compressed = chance(25);
    const char* keyword = kind == 0   ? (compressed ? kStrings[1 + pick(5)] : kStrings[0])
                          : kind == 1 ? kRaw[compressed ? 1 : 0]
                                      : kFormatted[compressed ? 1 : 0];
    line(std::string("SUBENTRY ") + (chance(10) ? lowered(keyword) : keyword));
    const bool empty = spoilNow();
    const int lines = empty ? 0 : 1 + pick(4);
    if (kind == 0) {
      for (int i = 0; i < lines; ++i) stringLine();
    } else if (kind == 1) {
      for (int i = 0; i < lines; ++i) rawLine();
    } else {
      formattedBody(lines, empty);
    }
    line("ENDSUB");
  }

  static std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  void stringLine() {
    static const char* const kTexts[] = {"HELLO",         "Hello", "{}",
                                         "\"two words\"", "'q'",   "\"tab\\there\""};
    if (chance(15)) {
      // An include: a plain one, an empty one, or (spoilt) one with a long line or a NUL.
      const char* name = spoilNow()   ? oneOf({"long.txt", "exact.txt", "nul.txt"})
                         : chance(80) ? "plain.txt"
                                      : "empty.txt";
      payload(std::string("STRFILE ") + name);
    } else {
      payload(std::string("STRING ") + oneOf(kTexts));
    }
  }

  std::string value(const char* command) {
    if (spoilNow()) return oneOf(kBadValues);
    const std::string c = command;
    const int top = c == "DB" ? 256 : c == "DW" ? 65536 : 1000000;
    return chance(15) ? "0x" + std::to_string(pick(top) % 4096) : std::to_string(pick(top) - 50);
  }

  void rawLine() {
    static const char* const kCommands[] = {"DB", "DW", "DD", "DDU"};
    const char* command = oneOf(kCommands);
    std::string text = command;
    const int values = 1 + pick(4);
    for (int v = 0; v < values; ++v) text += " " + value(command);
    if (spoilNow()) text += " ; the note 300 is here";  // the comment trap
    payload(text);
  }

  void formattedBody(int lines, bool empty) {
    static const char* const kTypes[] = {"CHAR", "INT", "LONG", "IGNORE"};
    const bool defined = !empty && chance(70);
    if (defined) line("DEFINE ten 10");
    const bool big = defined && chance(30);
    if (big) line("DEFINE big " + std::string(spoilNow() ? "70000" : "200"));
    if (spoilNow())
      line(chance(50) ? "DEFINE TEN 11" : "DEFINE odd " + std::string(oneOf(kBadDecimals)));
    if (spoilNow()) line("DEFINE spare 1");  // never used
    const int fields = 1 + pick(3) + (big ? 1 : 0);
    std::vector<std::string> types;
    std::string format = "FORMAT";
    for (int f = 0; f < fields; ++f) {
      types.push_back(big && f == 1 ? "INT" : kTypes[pick(4)]);  // where "big" goes
      format += " " + types.back();
    }
    line(format);
    for (int i = 0; i < lines; ++i) {
      std::string data = "DATA";
      for (int f = 0; f < fields; ++f) {
        // "ten" is used whenever it is defined, so that no DEFINE goes unused by chance.
        const bool name = defined && (i == 0 || chance(30));
        const char* which = big && (f == 1 || chance(20)) ? "big" : "ten";
        data += " " + (name ? std::string(which) : value(types[f] == "CHAR" ? "DB" : "DW"));
      }
      payload(data);
    }
  }

  void switches() {
    static const char* const kSwitches[] = {"-Wno-not-a-number",
                                            "-Wno-overflow",
                                            "-Wno-duplicate-define",
                                            "-Wno-unused-define",
                                            "-Wno-long-include-line",
                                            "-Wno-nul-byte",
                                            "-Wno-empty",
                                            "-Wno-lone-symbol",
                                            "-Wuncompressed",
                                            "-Wall",
                                            "-Werror",
                                            "-Werror=overflow",
                                            "-Wno-error=empty"};
    const int count = pick(3);
    for (int i = 0; i < count; ++i) g_.switches.push_back(oneOf(kSwitches));
  }

  std::mt19937 random_;
  std::ostringstream out_;
  Generated g_;
  int spoil_ = 0;
};

std::string described(const check::CheckOutcome& outcome) {
  std::string text = "verdict " + std::to_string(outcome.verdict) + ", " +
                     std::to_string(outcome.errors) + " errors, " +
                     std::to_string(outcome.warnings) + " warnings, " +
                     std::to_string(outcome.notes) + " notes";
  for (const check::Diagnostic& d : outcome.diagnostics) {
    text += "\n" + d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + " " +
            check::severityName(d.severity) + (d.promoted ? " (promoted) " : " ") + d.name + ": " +
            d.message;
  }
  return text;
}

class RouteCheckTest : public CheckFolderTest {
 protected:
  // The checker's settings for `g`, with its symbols in *list.
  static check::CheckSettings settingsOf(const Generated& g, deffile::SymbolList* list) {
    for (const std::string& s : g.symbols) list->append().text = s;
    check::CheckSettings settings;
    settings.definitionName = "mrnxdata.def";
    settings.compression = g.compression;
    settings.symbols = list;
    settings.maxErrors = g.maxErrors;
    std::string error;
    for (const std::string& s : g.switches) EXPECT_TRUE(settings.warnings.take(s, &error)) << error;
    return settings;
  }

  // The two passes on `g`.
  static check::CheckOutcome twoPasses(const Generated& g) {
    deffile::SymbolList list;
    const check::CheckSettings settings = settingsOf(g, &list);
    std::string prepared = g.text;
    deffile::applyTextMode(&prepared);
    return check::checkDefinition(prepared, settings);
  }

  // The quick way on `g`: shown the lines by the route on a copy of the text, whose pages the
  // route may drop, or beside the route on the mapped file.
  static std::optional<check::CheckOutcome> quickCheck(const Generated& g, check::OnePassWay way) {
    deffile::SymbolList list;
    const check::CheckSettings settings = settingsOf(g, &list);
    if (way == check::OnePassWay::kShownByTheRoute) {
      return check::checkInOnePass(std::string(g.text), settings, way);
    }
    writeFile("mrnxdata.def", g.text);
    fileio::MappedFile mapped;
    int mapError = 0;
    EXPECT_EQ(mapped.open("mrnxdata.def", UINT64_MAX, &mapError), fileio::MapResult::kOk);
    const auto bytes = mapped.bytes();
    return check::checkInOnePass(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), settings, way);
  }
};

TEST_F(RouteCheckTest, ReportsWhatTheTwoPassesReport) {
  writeFile("plain.txt", "first line\nsecond\n");
  writeFile("empty.txt", "");
  writeFile("long.txt", "short\n" + std::string(300, 'a') + "\n");
  writeFile("exact.txt", std::string(255, 'e') + "\nnext\n");
  writeFile("nul.txt", std::string("ab\0cd\n", 6));
  Generator generator(20261220);
  int quick = 0;
  int quickWarned = 0;
  int reported = 0;
  std::map<std::string, int> names;  // of the diagnostics the two passes gave
  for (int i = 0; i < 4000; ++i) {
    const Generated g = generator.next(i % 3 != 0);
    const check::CheckOutcome reference = twoPasses(g);
    // Beside the route, on a thread of its own, in a quarter of the cases.
    const auto way =
        i % 4 == 3 ? check::OnePassWay::kBesideTheRoute : check::OnePassWay::kShownByTheRoute;
    const std::optional<check::CheckOutcome> fast = quickCheck(g, way);
    SCOPED_TRACE("case " + std::to_string(i) + (g.compression ? "" : " -n") + " symbols " +
                 std::to_string(g.symbols.size()) + ":\n" + g.text +
                 "\ntwo passes: " + described(reference));
    const bool clean = reference.diagnostics.empty();
    if (fast) {
      ++quick;
      if (!clean) ++quickWarned;
      EXPECT_EQ(described(*fast), described(reference));
      EXPECT_EQ(fast->stopped, reference.stopped);
    } else {
      EXPECT_FALSE(clean) << "a clean file is handed to the two passes";
    }
    if (!clean) ++reported;
    for (const check::Diagnostic& d : reference.diagnostics) ++names[d.name];
    if (HasFailure()) break;
  }
  // Both ways are taken in fair numbers, and every warning is among the files handed on.
  EXPECT_GT(quick, 500);
  EXPECT_GT(quickWarned, 100);
  EXPECT_GT(reported, 1000);
  for (std::size_t w = 0; w < check::kWarningCount; ++w) {
    const std::string name(check::warningInfo(static_cast<check::Warning>(w)).name);
    EXPECT_GT(names[name], 0) << name;
  }
}

// Past the stretch of text after which the route hands back the pages it has read (whose
// contents a copy loses), the findings the watch places still stand at their lines, either way.
TEST_F(RouteCheckTest, FindingsFarIntoALongFileStandAtTheirLines) {
  Generated g;
  long long lines = 0;
  std::string entry = "ENTRY\nSUBENTRY RAWDATA\nDB 1 2 3\nENDSUB\nENDENT\n";
  while (g.text.size() < (std::size_t(33) << 20)) {
    g.text += entry;
    lines += 5;
  }
  g.text += "ENTRY\nSUBENTRY RAWDATA\nDB 1 300\nENDSUB\nENDENT\n";
  for (const auto way : {check::OnePassWay::kShownByTheRoute, check::OnePassWay::kBesideTheRoute}) {
    const std::optional<check::CheckOutcome> fast = quickCheck(g, way);
    ASSERT_TRUE(fast);
    ASSERT_EQ(fast->diagnostics.size(), 1u);
    EXPECT_EQ(fast->diagnostics[0].line, lines + 3);
    EXPECT_EQ(fast->diagnostics[0].column, 6);
  }
}

}  // namespace
}  // namespace mrnx::testing
