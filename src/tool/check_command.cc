// `mrnxtool check [compiler options] [--json|--sarif] [-W...] [--max-errors=N] [--caret]`:
// every fault of a definition file at once, as FILE:LINE:COLUMN diagnostics, and warnings for
// what compiles silently into something else. The compiler's options are read with the
// compiler's grammar, so `check $(FLAGS)` checks what `mrnxc $(FLAGS)` builds; -o is taken and
// nothing is written. Status: 0 no errors, 1 errors, 2 usage or unreadable file.
#include <deque>
#include <iostream>
#include <map>
#include <optional>

#include "check/checker.h"
#include "check/printers.h"
#include "deffile/text_mode.h"
#include "driver/definition_input.h"
#include "fileio/input_file.h"
#include "fileio/mapped_file.h"
#include "platform/terminal.h"
#include "tool/command.h"
#include "tool/compiler_options.h"

namespace mrnx::tool {
namespace {

// A file's text as text-mode reading gives it.
bool readText(const std::string& name, std::string* text) {
  if (!fileio::readWholeFile(name, text)) return false;
  deffile::applyTextMode(text);
  return true;
}

enum class Form { kGcc, kJson, kSarif };

struct CheckOptions {
  Form form = Form::kGcc;
  bool caret = false;
  check::WarningSwitches warnings;
  long long maxErrors = 0;
  std::vector<std::string> compilerArgs;
};

bool parseCount(const std::string& text, long long* value) {
  if (text.empty() || text.size() > 9) return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

// The checker's own options are long options and -W switches, which the compiler's grammar
// cannot take; everything else goes to the compiler's option reader.
bool takeOwnOptions(const std::vector<std::string>& args, CheckOptions* options,
                    std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      options->form = Form::kJson;
    } else if (a == "--sarif") {
      options->form = Form::kSarif;
    } else if (a == "--caret") {
      options->caret = true;
    } else if (a.rfind("--max-errors", 0) == 0) {
      std::string value;
      if (a.size() > 12 && a[12] == '=') {
        value = a.substr(13);
      } else if (a.size() == 12 && i + 1 < args.size()) {
        value = args[++i];
      }
      if (!parseCount(value, &options->maxErrors)) {
        *error = "--max-errors needs a count";
        return false;
      }
    } else if (a.rfind("-W", 0) == 0) {
      if (!options->warnings.take(a, error)) return false;
    } else if (a.rfind("--", 0) == 0) {
      *error = "unknown option " + a;
      return false;
    } else {
      options->compilerArgs.push_back(a);
    }
  }
  return true;
}

// The lines of the files diagnostics point into, read once each, for the caret display.
class SourceLines {
 public:
  SourceLines(std::string definitionName, const check::ReadAgain& readDefinition)
      : definitionName_(std::move(definitionName)), readDefinition_(readDefinition) {}
  const std::string_view* line(const std::string& file, long long n) {
    auto it = files_.find(file);
    if (it == files_.end()) {
      std::string bytes;
      if (file == definitionName_ ? readDefinition_(&bytes) : readText(file, &bytes)) {
        texts_.push_back(std::move(bytes));
      } else {
        texts_.emplace_back();
      }
      it = files_.emplace(file, split(texts_.back())).first;
    }
    if (n < 1 || static_cast<std::size_t>(n) > it->second.size()) return nullptr;
    return &it->second[static_cast<std::size_t>(n - 1)];
  }

 private:
  static std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      lines.push_back(text.substr(0, end));
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
  }

  std::string definitionName_;
  const check::ReadAgain& readDefinition_;
  std::map<std::string, std::vector<std::string_view>> files_;  // split when first needed
  std::deque<std::string> texts_;  // a deque never moves the texts the views point into
};

std::string plural(long long n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

int runCheck(CommandContext& context) {
  CheckOptions options;
  std::string error;
  if (!takeOwnOptions(context.args, &options, &error)) return usageError(context, error);

  CompilerOptions compiler;
  if (!parseCompilerOptions(options.compilerArgs, &compiler, &error)) {
    return usageError(context, error);
  }
  if (compiler.usageAsked) return showCommandHelp(context);
  deffile::SymbolList symbols;
  for (const std::string& s : compiler.symbols) symbols.append().text = s;

  const std::string& name = compiler.inputName;
  check::CheckSettings settings;
  settings.definitionName = name;
  settings.compression = compiler.compression;
  settings.symbols = &symbols;
  settings.warnings = options.warnings;
  settings.maxErrors = options.maxErrors;
  const bool regular = fileio::isRegularFile(name);
  // A regular file that is clean is told so by the one-pass route on the mapped file, as
  // mrnxc compiles it; any other file, and one the route hands on, the two passes check.
  std::optional<check::CheckOutcome> quick;
  if (regular) {
    fileio::MappedFile mapped;
    int mapError = 0;
    if (mapped.open(name, UINT64_MAX, &mapError) == fileio::MapResult::kOk) {
      const auto bytes = mapped.bytes();
      quick = check::checkMappedInOnePass(
          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), settings);
    }
  }
  std::string text;
  // Read as the compiler reads it: a device or a pipe line by line, up to a line too long.
  if (!quick && !driver::readDefinitionFile(name, &text)) {
    return fileError(context, name, "cannot be read", kExitTrouble);
  }
  // The passes overwrite the text, and the places of their findings are read from it again:
  // from the file itself when it is one that can be read twice, else from a copy.
  std::string copy;
  if (!regular) copy = text;
  const check::ReadAgain readAgain = [&name, &copy, regular](std::string* again) {
    if (regular) return driver::readDefinitionFile(name, again);
    *again = copy;
    return true;
  };
  const check::CheckOutcome outcome =
      quick ? *quick : check::checkDefinition(&text, settings, readAgain);
  text = std::string();  // its memory goes back before the findings are printed

  if (options.form == Form::kJson) {
    for (const check::Diagnostic& d : outcome.diagnostics) check::printJsonLine(context.out, d);
  } else if (options.form == Form::kSarif) {
    check::printSarif(context.out, outcome.diagnostics);
  } else {
    const bool caret =
        options.caret || (&context.err == &std::cerr && platform::standardErrorIsTerminal());
    SourceLines sources(name, readAgain);
    for (const check::Diagnostic& d : outcome.diagnostics) {
      check::printGccStyle(context.err, d, caret ? sources.line(d.file, d.line) : nullptr);
    }
  }
  // The summary is written in one piece, so that a failure while it is made leaves none of it.
  std::string summary =
      name + ": " + plural(outcome.errors, "error") + ", " + plural(outcome.warnings, "warning");
  if (outcome.notes > 0) summary += ", " + plural(outcome.notes, "note");
  if (outcome.stopped) summary += " (stopped at --max-errors)";
  summary += outcome.verdict != 0
                 ? "; mrnxc stops with exit code " + std::to_string(outcome.verdict) + "\n"
                 : std::string("; mrnxc compiles it\n");
  context.err << summary;
  return outcome.errors > 0 ? kExitUnsound : kExitOk;
}

}  // namespace mrnx::tool
