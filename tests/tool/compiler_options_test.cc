// The tool's copy of the compiler's option grammar against mrnxc's own reading: on a table of
// command lines both must take the same names, switch and symbols, and refuse the same ones.
#include "tool/compiler_options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "driver/exit_codes.h"
#include "driver/options.h"

namespace mrnx::tool {
namespace {

// The compiler's answer sets what the tool is held to: a refusal asks for a refusal with a
// message, a usage request asks for usageAsked, and any other line asks for equal results.
TEST(CompilerOptionsTest, ReadsEveryCommandLineAsTheCompilerDoes) {
  const std::vector<std::vector<std::string>> lines = {
      {},
      {"-dDEMO", "-n", "-iin.def", "-oout.dat"},
      {"/DDemo", "/N", "/Iin.def", "/Oout.dat"},
      {"-ia.def", "-ib.def", "-oa.dat", "-ob.dat"},
      {"-da", "-db", "-d"},
      {"-nfoo", "-i", "-o"},
      {"-?anything"},
      {"-x", "-?"},
      {"-?", "-x"},
      {"-"},
      {"/"},
      {"in.def"},
      {"-dA", "bare", "-dB"},
      {"--base"},
      {""},
  };
  for (const std::vector<std::string>& line : lines) {
    // takeOptions reads a main-style argv, so slot 0 holds a program name, while
    // parseCompilerOptions gets the arguments alone. The pointers borrow from line, which outlives
    // argv.
    std::vector<const char*> argv = {"mrnxc"};
    for (const std::string& a : line) argv.push_back(a.c_str());
    driver::RunOptions compiler;
    std::ostringstream echo;
    int code = driver::takeOptions(static_cast<int>(argv.size()), argv.data(), &compiler, echo);

    CompilerOptions tool;
    std::string error;
    bool ok = parseCompilerOptions(line, &tool, &error);
    // front() on the empty command line would be undefined behaviour, hence the fixed label.
    std::string shown = line.empty() ? "(none)" : line.front();
    if (code == driver::kExitBadParameter) {
      EXPECT_FALSE(ok) << shown;
      EXPECT_FALSE(error.empty()) << shown;
      continue;
    }
    ASSERT_TRUE(ok) << shown << ": " << error;
    EXPECT_EQ(tool.usageAsked, code == driver::kExitUsage) << shown;
    // After a usage request the two sides need not agree on names or symbols.
    if (tool.usageAsked) continue;
    EXPECT_EQ(tool.inputName, compiler.inputName) << shown;
    EXPECT_EQ(tool.outputName, compiler.outputName) << shown;
    EXPECT_EQ(tool.compression, compiler.compression) << shown;
    std::vector<std::string> symbols;
    for (auto* s = compiler.symbols.head(); s != nullptr; s = compiler.symbols.next(s)) {
      symbols.push_back(s->text);
    }
    // Order and repeats count in a vector comparison, so -da -db -d must give the same list on
    // both sides.
    EXPECT_EQ(tool.symbols, symbols) << shown;
  }
}

TEST(CompilerOptionsTest, NamesTheArgumentItRefuses) {
  CompilerOptions options;
  std::string error;
  // The bad option stands between two good ones, so naming the first or the last argument would
  // not pass.
  EXPECT_FALSE(parseCompilerOptions(std::vector<std::string>{"-dA", "-q", "-n"}, &options, &error));
  EXPECT_EQ(error, "unknown compiler option '-q'");
  EXPECT_FALSE(parseCompilerOptions(std::vector<std::string>{"x.def"}, &options, &error));
  EXPECT_EQ(error, "'x.def' is not a compiler option (-dSYM, -n, -iFILE, -oFILE, values attached)");
}

}  // namespace
}  // namespace mrnx::tool
