// Make-rule text for deps. Repeated prerequisites are dropped: a definition file often reads
// the same included file from several subentries. The escapes are those that GNU make and
// ninja's depfile reader agree on; names they read differently are refused beforehand.
#include "tool/make_rule.h"

#include <set>

namespace mrnx::tool {

std::string unwritableInRule(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '\n' || c == '\r') return "holds a line break";
    if (c == '\t') return "holds a tab";
    if (c != '\\') continue;
    if (i + 1 == name.size()) return "ends in a backslash";
    char next = name[i + 1];
    if (next == '#' || next == '$' || next == ':') {
      return std::string("holds a backslash before '") + next + "'";
    }
  }
  return std::string();
}

std::string escapeForMake(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == ' ') {
      // Backslashes right before the blank would otherwise pair with its escape.
      std::size_t run = 0;
      while (run < out.size() && out[out.size() - 1 - run] == '\\') ++run;
      out.append(run, '\\');
      out += "\\ ";
    } else if (c == '#' || c == ':') {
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

std::string makeRule(const std::vector<std::string>& targets,
                     const std::vector<std::string>& prerequisites, bool phony) {
  std::string out;
  for (const std::string& t : targets) out += (out.empty() ? "" : " ") + escapeForMake(t);
  out += ":";
  std::set<std::string> seen;
  std::vector<std::string> listed;
  for (const std::string& p : prerequisites) {
    if (!seen.insert(p).second) continue;
    listed.push_back(escapeForMake(p));
    out += ' ' + listed.back();
  }
  out += "\n";
  if (phony) {
    for (std::size_t i = 1; i < listed.size(); ++i) out += "\n" + listed[i] + ":\n";
  }
  return out;
}

}  // namespace mrnx::tool
