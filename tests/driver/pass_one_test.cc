// Tests of the structure check: each fault message in line order, the exact tests in the
// order of their rules, and the skeleton handed to pass two.
#include "driver/pass_one.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/exit_codes.h"

namespace mrnx::driver {
namespace {

// Result of one run of the pass. The tests below read only the version, the subentry counts and
// the types from the skeleton, never the lines it points to, and they look at it after faulty runs
// too.
struct Outcome {
  int rc;
  std::string messages;  // what followed the pass's heading
  Skeleton skeleton;
  std::string text;  // holds the kept lines the skeleton points to
};

// Runs the pass on a copy of `text` kept in the result, with `defined` as the symbols that IF and
// IFNOT ask about. The heading is checked here and cut off, so expected messages start at the
// first fault, and a run without faults leaves an empty string.
Outcome check(const std::string& text, bool compression = true,
              std::initializer_list<const char*> defined = {}) {
  deffile::SymbolList symbols;
  for (const char* s : defined) symbols.append().text = s;
  Outcome outcome;
  std::ostringstream out;
  outcome.text = text;
  outcome.rc = runPassOne(&outcome.text, compression, symbols, &outcome.skeleton, out);
  std::string printed = out.str();
  const std::string heading = "\n\nPass one...\n";
  EXPECT_EQ(printed.substr(0, heading.size()), heading);
  outcome.messages = printed.substr(heading.size());
  return outcome;
}

// Groups the types by entry. The skeleton holds them as one flat list over all entries, so a
// single pointer runs on through it while each count says how many belong to the next entry:
// counts 0, 1 with types 1 give {{}, {1}}. An entry without subentries still gets its empty list,
// and the counts together must not exceed the types.
std::vector<std::vector<int>> kinds(const Skeleton& skeleton) {
  std::vector<std::vector<int>> result;
  const SubentryType* type = skeleton.types.data();
  for (std::uint32_t count : skeleton.subentryCounts) {
    result.emplace_back();
    for (std::uint32_t k = 0; k < count; ++k) result.back().push_back(int(*type++));
  }
  return result;
}

// `name` appears only when a case fails; `messages` is everything expected after the heading, with
// line numbers counted from 1.
struct FaultCase {
  const char* name;
  const char* text;
  const char* messages;
};

TEST(PassOneTest, ReportsEachFaultInLineOrder) {
  // Which message wins shows the order of the tests. For STRING the token count comes first, then
  // whether a subentry is open, then its kind: "STRING a b" outside a subentry is Invalid STRING,
  // "STRING a" there is STRING without SUBENTRY. SUBENTRY goes the other way, so a bare one
  // outside an entry reports the missing ENTRY. A bad type still opens a subentry, which is why
  // data lines after it are "not in proper SUBENTRY" and not "without SUBENTRY".
  const FaultCase cases[] = {
      {"unknown command, case kept", "ENTRY\nBogus x\n", "2:Unknown command: Bogus\n"},
      {"invalid version", "VERSION\nVERSION 1 2\n",
       "1:Invalid VERSION (VERSION)\n2:Invalid VERSION (VERSION 1 2)\n"},
      {"invalid entry", "ENTRY x\n", "1:Invalid ENTRY (ENTRY x)\n"},
      {"endent faults", "ENDENT x\nENDENT\nENTRY\nSUBENTRY STRING\nENDENT\n",
       "1:Invalid ENDENT (ENDENT x)\n2:ENDENT with no ENTRY\n5:ENDENT with open SUBENTRY\n"},
      {"subentry faults", "SUBENTRY STRING\nENTRY\nSUBENTRY\nSUBENTRY BOGUS\n",
       "1:SUBENTRY with no ENTRY\n3:Invalid SUBENTRY (SUBENTRY)\n4:Invalid SUBENTRY type: BOGUS\n"},
      {"subentry without entry ignores the count", "SUBENTRY\n", "1:SUBENTRY with no ENTRY\n"},
      {"endsub faults", "ENTRY\nENDSUB x\nENDSUB\n",
       "2:Invalid ENDSUB (ENDSUB x)\n3:ENDSUB with no ENTRY\n"},
      {"raw copy keeps the line as written", "ENTRY\nSUBENTRY STRING\n  STRING a   b  \n",
       "3:Invalid STRING (  STRING a   b  )\n"},
      {"data line tests in order",
       "STRING a b\nSTRING a\nENTRY\nSUBENTRY RAWDATA\nSTRING a\nDB\nDB 1 2 3\n",
       "1:Invalid STRING (STRING a b)\n2:STRING without SUBENTRY\n"
       "5:STRING not in proper SUBENTRY\n6:Invalid DB (DB)\n"},
      {"every data command names itself",
       "DW 1\nDD 1\nDDU 1\nSTRFILE f\nFORMAT\nDEFINE a 1\nDATA\n",
       "1:DW without SUBENTRY\n2:DD without SUBENTRY\n3:DDU without SUBENTRY\n"
       "4:STRFILE without SUBENTRY\n5:FORMAT without SUBENTRY\n6:DEFINE without SUBENTRY\n"
       "7:DATA without SUBENTRY\n"},
      {"invalid type allows no data line", "ENTRY\nSUBENTRY BOGUS\nSTRING a\nSTRING a b\nDB 1\n",
       "2:Invalid SUBENTRY type: BOGUS\n3:STRING not in proper SUBENTRY\n"
       "4:Invalid STRING (STRING a b)\n5:DB not in proper SUBENTRY\n"},
      {"define token counts", "ENTRY\nSUBENTRY FORMATTED\nDEFINE X\nDEFINE X 5 extra\n",
       "3:Invalid DEFINE (DEFINE X)\n4:Invalid DEFINE (DEFINE X 5 extra)\n"},
      {"format rules",
       "ENTRY\nSUBENTRY FORMATTED\nDATA 1\nFORMAT CHAR\nFORMAT INT\nENDSUB\nSUBENTRY STRING\n"
       "FORMAT\n",
       "3:DATA before FORMAT\n5:Only one FORMAT per SUBENTRY\n8:FORMAT not in proper SUBENTRY\n"},
      {"format counter survives a subentry opened without endsub",
       "ENTRY\nSUBENTRY FORMATTED\nFORMAT CHAR\nSUBENTRY FORMATTED\nDATA 1\nFORMAT CHAR\n",
       "6:Only one FORMAT per SUBENTRY\n"},
      {"data lines in formatted subentries only",
       "ENTRY\nSUBENTRY RAWDATA\nDEFINE a 1\nDATA 1\nFORMAT\n",
       "3:DEFINE not in proper SUBENTRY\n4:DATA not in proper SUBENTRY\n"
       "5:FORMAT not in proper SUBENTRY\n"},
      {"endent leaves the subentry open", "ENTRY\nSUBENTRY STRING\nENDENT\nENDSUB\nENDENT\n",
       "3:ENDENT with open SUBENTRY\n"},
      {"a semicolon inside a line is ordinary", "ENTRY\nSUBENTRY STRING\nSTRING x ;note\n",
       "3:Invalid STRING (STRING x ;note)\n"},
      {"lone condition keyword is an unknown command", "IF\nIFNOT\n",
       "1:Unknown command: IF\n2:Unknown command: IFNOT\n"},
      {"taken condition with nothing after it", "IFNOT X\nIFNOT X ;note\nif x ENTRY\n",
       "1:Unknown command: IFNOT\n2:Unknown command: ;note\n"},
      {"condition keywords must be whole", "IFX A ENTRY\nIF-NOT A ENTRY\n",
       "1:Unknown command: IFX\n2:Unknown command: IF-NOT\n"},
      {"a second condition is the command", "IFNOT A IFNOT B ENDSUB\n",
       "1:Unknown command: IFNOT\n"},
  };
  // No symbols are defined here, so IF lines are dropped unread and IFNOT lines are taken: "if x
  // ENTRY" leaves no message.
  for (const FaultCase& c : cases) {
    Outcome outcome = check(c.text);
    EXPECT_EQ(outcome.rc, kExitStructure) << c.name;
    // The whole text is compared, so a message too many, missing or out of order fails the case as
    // well.
    EXPECT_EQ(outcome.messages, c.messages) << c.name;
  }
}

// Expected kinds {} mean no entry at all, {{}} one entry without subentries. The cases also fix
// what is tolerated: an entry still open at the end of the file, an extra word after the subentry
// type, and a comment whose semicolon stands inside quotes.
TEST(PassOneTest, AcceptsSoundFiles) {
  const struct {
    const char* text;
    std::vector<std::vector<int>> kinds;
  } cases[] = {
      {"", {}},
      {"; only a comment\n\n   \n", {}},
      {"ENTRY\nSUBENTRY STRING\nSTRING abc\nENDSUB\nENDENT\n", {{0}}},
      {"ENTRY\nSUBENTRY STRING extra\nSTRING \"a b\"\nENDSUB\n", {{0}}},
      {"ENTRY\nSUBENTRY strcmpx\nENDSUB\nSUBENTRY FormattedCompX\nENDSUB\n", {{6, 8}}},
      {"ENTRY\nENDENT\nENTRY\nSUBENTRY RAWDATA\nDB 1 2 3\nENDSUB\n", {{}, {1}}},
      {"ENTRY\nSUBENTRY FORMATTED\nDEFINE a 1\nFORMAT CHAR\nDATA a\nDATA 2\nENDSUB\n", {{7}}},
      {"IF X BOGUS\nIFNOT X ENTRY\n", {{}}},
      {"ENTRY\n;SUBENTRY BOGUS\n\"; quoted\" comment\nSUBENTRY RAWDATACOMPX\n", {{9}}},
  };
  for (const auto& c : cases) {
    Outcome outcome = check(c.text);
    EXPECT_EQ(outcome.rc, kExitOk) << c.text;
    EXPECT_EQ(outcome.messages, "") << c.text;
    EXPECT_EQ(kinds(outcome.skeleton), c.kinds) << c.text;
  }
}

// The ten subentries stand in the order of their enum values and are opened one after another
// without ENDSUB, so all land in one entry and compression gives 0 to 9. Without it, 2 to 6 become
// 0 (string), 8 becomes 7 (formatted) and 9 becomes 1 (raw data).
TEST(PassOneTest, CompressionSwitchMapsKindsToPlainOnes) {
  const char* text =
      "ENTRY\nSUBENTRY STRING\nSUBENTRY RAWDATA\nSUBENTRY STRCMP\nSUBENTRY STRCMPK\n"
      "SUBENTRY STRCMPT\nSUBENTRY STRCMPA\nSUBENTRY STRCMPX\nSUBENTRY FORMATTED\n"
      "SUBENTRY FORMATTEDCOMPX\nSUBENTRY RAWDATACOMPX\nENDSUB\n";
  EXPECT_EQ(kinds(check(text, true).skeleton),
            (std::vector<std::vector<int>>{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}));
  EXPECT_EQ(kinds(check(text, false).skeleton),
            (std::vector<std::vector<int>>{{0, 1, 0, 0, 0, 0, 0, 7, 7, 1}}));
}

TEST(PassOneTest, VersionLastOneWins) {
  EXPECT_EQ(check("VERSION 7\nENTRY\nVERSION 9\n").skeleton.version, 9);
  // Reading stops at the x, so the hexadecimal form counts as its leading 0 and is no fault.
  EXPECT_EQ(check("VERSION 0x10\n").skeleton.version, 0);
  EXPECT_EQ(check("VERSION -3\n").skeleton.version, -3);
  // An invalid VERSION line is reported but leaves the earlier number in place.
  Outcome faulty = check("VERSION 4\nVERSION\n");
  EXPECT_EQ(faulty.skeleton.version, 4);
}

TEST(PassOneTest, ConditionsFollowDefinedSymbols) {
  const char* text = "IF DEBUG ENTRY\nIFNOT debug ENTRY\nIF DEBUG BOGUS\n";
  Outcome with = check(text, true, {"Debug"});
  EXPECT_EQ(with.messages, "3:Unknown command: BOGUS\n");
  EXPECT_EQ(with.skeleton.subentryCounts.size(), 1u);
  Outcome without = check(text);
  EXPECT_EQ(without.rc, kExitOk);
  EXPECT_EQ(without.skeleton.subentryCounts.size(), 1u);
  Outcome empty = check("IF \"\" ENTRY\n", true, {""});
  EXPECT_EQ(empty.skeleton.subentryCounts.size(), 1u);
}

// A line may hold 88 characters without its line end. The semicolon counts, as comments are
// measured too: it stands before 87 x's in the lines that fit and before 88 in those that do not.
TEST(PassOneTest, LineLengthLimit) {
  const std::string ok(88, 'x');
  Outcome fits = check("ENTRY\n;" + ok.substr(1) + "\n");
  EXPECT_EQ(fits.rc, kExitOk);
  Outcome lastLine = check("ENTRY\n;" + ok.substr(1));  // no line end on the last line
  EXPECT_EQ(lastLine.rc, kExitOk);
  Outcome tooLong = check("BOGUS\n\n;" + ok + "\nBOGUS\n");
  EXPECT_EQ(tooLong.rc, kExitStructure);
  EXPECT_EQ(tooLong.messages, "1:Unknown command: BOGUS\n3: Line too long\n");
  Outcome longLast = check(";" + ok);
  EXPECT_EQ(longLast.messages, "1: Line too long\n");
}

}  // namespace
}  // namespace mrnx::driver
