// Every compressed kind against its plain counterpart: a definition file is compiled twice,
// with compression and with -n, and each compressed payload must decode to exactly the plain
// payload, with the plain length as its uncompressed length. Inputs are generated: small and
// large, inside each LZW seeding set, filling the LZSS window many times and driving the LZW
// dictionary to its last code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "datafile/byte_order.h"
#include "datafile/format.h"
#include "lzss/payload_decoder.h"
#include "lzw/payload_decoder.h"
#include "scratch_folder.h"

namespace mrnx::driver {
namespace {

namespace fs = std::filesystem;

struct Subentry {
  std::uint16_t code;
  std::vector<std::uint8_t> payload;
};

// The subentries of a complete data file, in file order (entries flattened).
std::vector<Subentry> subentriesOf(const std::string& file) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  std::vector<Subentry> result;
  const std::uint32_t entries = datafile::decodeLe32(bytes + 4);
  for (std::uint32_t n = 1; n <= entries; ++n) {
    std::size_t at = datafile::decodeLe32(bytes + datafile::slotOffset(n));
    const std::uint32_t count = datafile::decodeLe32(bytes + at);
    at += 4;
    for (std::uint32_t k = 0; k < count; ++k) {
      Subentry sub;
      sub.code = datafile::decodeLe16(bytes + at);
      const std::uint32_t length = datafile::decodeLe32(bytes + at + 2);
      sub.payload.assign(bytes + at + 6, bytes + at + 6 + length);
      result.push_back(std::move(sub));
      at += 6 + length;
    }
  }
  return result;
}

class CompressedTest : public ScratchFolder {
 protected:
  std::string compile(const std::vector<std::string>& options, const std::string& output) {
    std::vector<std::string> args{"-itest.def", "-o" + output};
    args.insert(args.end(), options.begin(), options.end());
    EXPECT_EQ(run(args), 0) << output_;
    return read(output);
  }

  // Compiles test.def both ways and checks every compressed payload against the plain one.
  void expectDecodesToPlain(const std::string& definition, std::size_t expectedSubentries) {
    write("test.def", definition);
    expectDecodesToPlain(expectedSubentries);
  }
  void expectDecodesToPlain(std::size_t expectedSubentries) {
    std::vector<Subentry> packed = subentriesOf(compile({}, "packed.dat"));
    std::vector<Subentry> plain = subentriesOf(compile({"-n"}, "plain.dat"));
    ASSERT_EQ(packed.size(), expectedSubentries);
    ASSERT_EQ(plain.size(), packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i) {
      const Subentry& p = packed[i];
      if (!datafile::isCompressed(p.code)) {  // a plain kind is the same either way
        EXPECT_EQ(p.code, plain[i].code);
        EXPECT_TRUE(p.payload == plain[i].payload) << "subentry " << i;
        continue;
      }
      ASSERT_GE(p.payload.size(), 4u);
      EXPECT_EQ(datafile::decodeLe32(p.payload.data()), plain[i].payload.size()) << i;
      std::vector<std::uint8_t> decoded;
      std::string error;
      bool ok = p.code == 6 || p.code == 9
                    ? lzss::decodePayload(p.payload, &decoded, &error)
                    : lzw::decodePayload(p.payload, datafile::lzwMode(p.code), &decoded, &error);
      ASSERT_TRUE(ok) << "subentry " << i << ": " << error;
      EXPECT_TRUE(decoded == plain[i].payload) << "subentry " << i << " of code " << p.code;
      EXPECT_EQ(plain[i].code, (p.code == 9) ? 1 : 0);
    }
  }

  std::mt19937 random_{2024};
};

// Text of `length` bytes drawn from `alphabet`.
std::string drawn(std::mt19937& random, const std::string& alphabet, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
  return text;
}

std::string rangeOf(int from, int to) {
  std::string s;
  for (int c = from; c <= to; ++c) s += static_cast<char>(c);
  return s;
}

TEST_F(CompressedTest, StringKindsSmallAndMixed) {
  const std::string upper = "!#0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  const std::string letters = rangeOf('A', 'Z') + rangeOf('a', 'z');
  const std::string printable = rangeOf(0x21, 0x7E);
  const struct {
    const char* kind;
    std::string alphabet;
  } kinds[] = {{"STRCMP", printable},
               {"STRCMPK", upper},
               {"STRCMPT", printable},
               {"STRCMPA", letters},
               {"STRCMPX", printable}};
  std::string def = "ENTRY\n";
  std::size_t subentries = 0;
  for (const auto& kind : kinds) {
    for (int variant = 0; variant < 6; ++variant) {
      def += std::string("SUBENTRY ") + kind.kind + "\n";
      for (int s = 0; s < variant * 3; ++s) {
        std::string text =
            drawn(random_, kind.alphabet.substr(0, 2 + variant * 6), 1 + random_() % 30);
        // Quote with single quotes after dropping the characters a quoted token treats specially.
        std::string safe;
        for (char c : text) {
          if (c != '\'' && c != '\\' && c != '^') safe += c;
        }
        def += safe.empty() ? "STRING {}\n" : "STRING '" + safe + "'\n";
      }
      if (variant == 5) def += "STRING {}\n";
      def += "ENDSUB\n";
      ++subentries;
    }
  }
  expectDecodesToPlain(def, subentries);
}

TEST_F(CompressedTest, LargeIncludesFillTheWindowAndTheDictionary) {
  // Random bytes of every value an include line can hold reach the last LZW code in mode 0.
  std::string noise;
  for (int line = 0; line < 3000; ++line) {
    for (int i = 0; i < 200; ++i) {
      char c;
      do c = static_cast<char>(1 + random_() % 255);
      while (c == '\n' || c == '\r' || c == 0x1A);
      noise += c;
    }
    noise += '\n';
  }
  write("noise.txt", noise);
  std::string words;
  const char* kWords[] = {"alpha", "beta", "gamma", "delta", "Epsilon", "zeta", "ETA"};
  for (int i = 0; i < 40000; ++i) words += std::string(kWords[random_() % 7]) + (i % 9 ? "" : "\n");
  words += "\n";
  write("words.txt", words);
  std::string def =
      "ENTRY\nSUBENTRY STRCMP\nSTRFILE noise.txt\nENDSUB\nSUBENTRY STRCMPX\n"
      "STRFILE words.txt\nSTRFILE noise.txt\nENDSUB\nSUBENTRY STRCMPT\n"
      "STRFILE words.txt\nENDSUB\nSUBENTRY STRCMPA\nSTRFILE words.txt\nENDSUB\nENDENT\n";
  expectDecodesToPlain(def, 4);
}

TEST_F(CompressedTest, ByteBlocksRawAndFormatted) {
  std::string def = "ENTRY\nSUBENTRY RAWDATACOMPX\n";
  for (int line = 0; line < 20000; ++line) {
    def += line % 3 == 0 ? "DB" : line % 3 == 1 ? "DW" : "DDU";
    for (int v = 0; v < 10; ++v) def += " " + std::to_string(random_() % (line % 2 ? 7 : 70000));
    def += "\n";
  }
  def += "ENDSUB\nSUBENTRY FORMATTEDCOMPX\nDEFINE big 123456\nFORMAT CHAR INT IGNORE LONG\n";
  for (int line = 0; line < 5000; ++line) {
    def += "DATA " + std::to_string(line % 5) + " big x -" + std::to_string(line) + "\n";
  }
  def += "ENDSUB\nSUBENTRY RAWDATACOMPX\nENDSUB\nSUBENTRY FORMATTEDCOMPX\nFORMAT\nDATA\nENDSUB\n";
  expectDecodesToPlain(def, 4);
}

TEST_F(CompressedTest, BundledExample) {
  const fs::path examples = fs::path(MRNX_TEST_DATA_DIR) / ".." / ".." / "examples";
  fs::copy(examples, dir_, fs::copy_options::recursive);
  fs::copy_file(dir_ / "mrnxdata.def", dir_ / "test.def");
  expectDecodesToPlain(11);
}

}  // namespace
}  // namespace mrnx::driver
