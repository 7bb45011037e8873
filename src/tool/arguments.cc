// The subcommands' argument parser and the N:K address rule. Numbers are plain decimal from
// 1, so "0", "+1" and "1x" are refused rather than read as something else.
#include "tool/arguments.h"

#include <cstdint>
#include <string_view>

namespace mrnx::tool {
namespace {

bool parseNumber(const std::string& text, std::uint32_t* value) {
  // Ten digits are the length of 4294967295, the largest value accepted. The limit keeps the
  // 64-bit sum from overflowing and also refuses longer spellings with leading zeros.
  if (text.empty() || text.size() > 10) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // Ten digits can still exceed 32 bits, as 4294967296 does. The output is written only after this
  // test, so a refused number leaves it untouched.
  if (v == 0 || v > 0xFFFFFFFFu) return false;
  *value = static_cast<std::uint32_t>(v);
  return true;
}

// The long name of each short option that takes a value: "--output=F" or "--output F".
struct LongName {
  std::string_view name;
  char letter;
};
constexpr LongName kLongNames[] = {{"--output", 'o'}, {"--define", 'd'}};

// The letter of the valued long option `name` ("--output"), or 0 when the grammar has none.
char longOptionLetter(std::string_view name, const ArgumentGrammar& grammar) {
  for (const LongName& l : kLongNames) {
    // A listed name counts only when the subcommand's grammar takes its letter; otherwise the
    // caller goes on to report it as a flag given a value or as unknown.
    if (l.name == name && grammar.valued.count(l.letter) != 0) return l.letter;
  }
  return 0;
}

}  // namespace

const std::string* Arguments::last(char letter) const {
  // The returned pointer refers into `values`, so it holds only while that option's list is
  // unchanged.
  auto it = values.find(letter);
  if (it == values.end() || it->second.empty()) return nullptr;
  return &it->second.back();
}

bool parseArguments(const std::vector<std::string>& args, const ArgumentGrammar& grammar,
                    Arguments* parsed, std::string* error) {
  *parsed = Arguments();
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The size test makes an empty word and a lone "-" positional, and keeps the a[1] reads below
    // in range.
    if (optionsEnded || a.size() < 2 || a[0] != '-') {
      parsed->positional.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (grammar.flags.count(a) != 0) {
      parsed->flags.insert(a);
    } else if (a[1] == '-') {
      std::size_t equals = a.find('=');
      // Without '=' `equals` is npos and the name is the whole word.
      std::string name = a.substr(0, equals);
      char letter = longOptionLetter(name, grammar);
      if (letter != 0 && equals != std::string::npos) {
        // "--output=" is accepted and stores an empty value.
        parsed->values[letter].push_back(a.substr(equals + 1));
      } else if (letter != 0 && i + 1 < args.size()) {
        // The next word is taken whatever it looks like, even "--" or another option.
        parsed->values[letter].push_back(args[++i]);
      } else if (letter != 0) {
        *error = "option " + a + " needs a value";
        return false;
      } else if (grammar.flags.count(name) != 0) {
        *error = "option " + name + " takes no value";
        // Reached by a word such as "--json=1": the exact flag test above missed it, but the part
        // before '=' is a flag.
        return false;
      } else {
        *error = "unknown option " + a;
        return false;
      }
    } else if (a[1] != '-' && grammar.valued.count(a[1]) != 0) {
      if (a.size() > 2) {
        // Everything after the letter is the value, so "-o=F" stores "=F".
        parsed->values[a[1]].push_back(a.substr(2));
      } else if (i + 1 < args.size()) {
        parsed->values[a[1]].push_back(args[++i]);
      } else {
        *error = "option " + a + " needs a value";
        return false;
      }
    } else {
      *error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

bool parseAddress(const std::string& text, bool allowEntryOnly, std::uint32_t* n,
                  std::uint32_t* k) {
  std::size_t colon = text.find(':');
  // Without a colon k becomes 0, which no parsed number can be, so callers can tell "N" from
  // "N:K".
  if (colon == std::string::npos) {
    *k = 0;
    return allowEntryOnly && parseNumber(text, n);
  }
  // Splits at the first colon, so "1:2:3" fails on "2:3" and "2:" on its empty half. n may already
  // be set when k fails.
  return parseNumber(text.substr(0, colon), n) && parseNumber(text.substr(colon + 1), k);
}

}  // namespace mrnx::tool
