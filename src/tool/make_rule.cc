// Make-rule text for deps. Repeated prerequisites are dropped: a definition file often reads
// the same included file from several subentries.
#include "tool/make_rule.h"

#include <set>

namespace mrnx::tool {

std::string escapeForMake(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == ' ' || c == '\t' || c == '#') {
      // Backslashes right before this character would otherwise pair with our escape.
      std::size_t run = 0;
      while (run < out.size() && out[out.size() - 1 - run] == '\\') ++run;
      out.append(run, '\\');
      out += '\\';
      out += c;
    } else if (c == '$') {
      out += "$$";
    } else {
      out += c;
    }
  }
  return out;
}

std::string makeRule(std::string_view target, const std::vector<std::string>& prerequisites) {
  std::string out = escapeForMake(target) + ":";
  std::set<std::string> seen;
  for (const std::string& p : prerequisites) {
    if (!seen.insert(p).second) continue;
    out += ' ';
    out += escapeForMake(p);
  }
  out += "\n";
  return out;
}

}  // namespace mrnx::tool
