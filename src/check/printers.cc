// GCC-style, JSON Lines and SARIF output of diagnostics.
#include "check/printers.h"

#include <set>

#include "check/warnings.h"

namespace mrnx::check {
namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string location(const Diagnostic& d) {
  std::string text = d.file;
  if (d.line > 0) text += ":" + std::to_string(d.line);
  if (d.line > 0 && d.column > 0) text += ":" + std::to_string(d.column);
  return text;
}

// The promoted test comes first, so a promoted diagnostic shows its switch even when its severity
// is kError; only other errors show an exit code.
std::string tag(const Diagnostic& d) {
  if (d.promoted) return "[-Werror=" + d.name + "]";
  if (d.severity != Severity::kError) return "[-W" + d.name + "]";
  return "[exit " + std::to_string(d.exitCode) + "]";
}

}  // namespace

const char* severityName(Severity severity) {
  switch (severity) {
    case Severity::kError: return "error";
    case Severity::kWarning: return "warning";
    case Severity::kNote: return "note";
  }
  return "error";
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    // Where char is signed, a byte such as 0xE9 would be negative and would index kHex out of
    // range.
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

void printGccStyle(std::ostream& out, const Diagnostic& d, const std::string_view* source) {
  out << location(d) << ": " << severityName(d.severity) << ": " << d.message << " " << tag(d)
      << "\n";
  if (source == nullptr) return;
  out << *source << "\n";
  // Without a column the source line stands alone. This return also keeps a negative column from
  // turning into a huge size_t below.
  if (d.column <= 0) return;
  // Tabs are kept, so the caret stands under the column whatever the tab width.
  std::string caret;
  // Columns count from 1, so column 5 gets four characters of padding. A column past the end of
  // the text puts the caret right after its last character.
  for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(d.column) && i < source->size(); ++i) {
    caret += (*source)[i] == '\t' ? '\t' : ' ';
  }
  out << caret << "^\n";
}

void printJsonLine(std::ostream& out, const Diagnostic& d) {
  out << "{\"file\":" << jsonString(d.file) << ",\"line\":" << d.line << ",\"column\":" << d.column
      << ",\"severity\":\"" << severityName(d.severity) << "\",\"name\":" << jsonString(d.name)
      << ",\"message\":" << jsonString(d.message) << ",\"exitCode\":" << d.exitCode << "}\n";
}

void printSarif(std::ostream& out, const std::vector<Diagnostic>& diagnostics) {
  // The set gives each name one rule entry, in sorted order, however many diagnostics share it.
  std::set<std::string> rules;
  for (const Diagnostic& d : diagnostics) rules.insert(d.name);
  out << "{\"version\":\"2.1.0\",\"runs\":[{\"tool\":{\"driver\":{\"name\":\"mrnxtool check\","
         "\"rules\":[";
  bool first = true;
  for (const std::string& rule : rules) {
    out << (first ? "" : ",") << "{\"id\":" << jsonString(rule) << "}";
    first = false;
  }
  out << "]}},\"results\":[";
  // Reset for the second array, or its first result would follow a stray comma.
  first = true;
  for (const Diagnostic& d : diagnostics) {
    out << (first ? "" : ",") << "{\"ruleId\":" << jsonString(d.name) << ",\"level\":\""
        << severityName(d.severity) << "\",\"message\":{\"text\":" << jsonString(d.message)
        << "},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":"
        << jsonString(d.file) << "}";
    // The region is written only with a known line, as SARIF counts lines from 1.
    if (d.line > 0) {
      out << ",\"region\":{\"startLine\":" << d.line;
      if (d.column > 0) out << ",\"startColumn\":" << d.column;
      out << "}";
    }
    out << "}}]";
    // The same case in which tag() prints "[exit N]".
    if (d.severity == Severity::kError && !d.promoted) {
      out << ",\"properties\":{\"exitCode\":" << d.exitCode << "}";
    }
    out << "}";
    first = false;
  }
  out << "]}]}\n";
}

}  // namespace mrnx::check
