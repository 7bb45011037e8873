// `mrnxtool deps [COMPILER OPTIONS] [-MF FILE] [-MT TARGET] [-MP] [--base DIR]`: the make rule
// naming the files a compiler run with the same options reads. It takes mrnxc's own options,
// so one flags variable feeds both; included files are listed whether or not they exist, so
// the build reruns once they appear. -n changes no line that is read and is taken for that.
#include <cstring>
#include <filesystem>

#include "driver/definition_input.h"
#include "tool/command.h"
#include "tool/compiler_options.h"
#include "tool/dependency_scan.h"
#include "tool/make_rule.h"

namespace mrnx::tool {
namespace {

struct DepsOptions {
  CompilerOptions compiler;
  std::string depfile;               // -MF; empty: standard output
  std::vector<std::string> targets;  // -MT, in command-line order
  bool phony = false;                // -MP
  std::string base;                  // --base
};

// Takes deps' own options off the command line and hands the rest to the compiler's grammar.
bool parseDepsOptions(const std::vector<std::string>& args, DepsOptions* options,
                      std::string* error) {
  std::vector<std::string> compilerArgs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string* value = nullptr;
    std::string attached;
    if (a == "-MP") {
      options->phony = true;
      continue;
    }
    if (a.starts_with("-MF") || a.starts_with("-MT")) {
      attached = a.substr(3);
      if (a[2] == 'F') {
        value = &options->depfile;
      } else {
        options->targets.emplace_back();
        value = &options->targets.back();
      }
    } else if (a == "--base" || a.starts_with("--base=")) {
      value = &options->base;
      if (a.size() > 6) attached = a.substr(7);
    } else {
      compilerArgs.push_back(a);
      continue;
    }
    if (!attached.empty() || a.find('=') != std::string::npos) {
      *value = attached;
    } else if (i + 1 < args.size()) {
      *value = args[++i];
    } else {
      *error = "option " + a + " needs a value";
      return false;
    }
  }
  return parseCompilerOptions(compilerArgs, &options->compiler, error);
}

// `name` as seen from the folder the build tool runs in. A name from the root of a drive
// ("/x", "C:x" on Windows) is kept as it is, like a fully absolute one.
std::string fromBase(const std::string& base, const std::string& name) {
  if (base.empty() || base == "." || std::filesystem::path(name).has_root_path()) return name;
  return base.back() == '/' ? base + name : base + "/" + name;
}

}  // namespace

int runDeps(CommandContext& context) {
  DepsOptions options;
  std::string error;
  if (!parseDepsOptions(context.args, &options, &error)) return usageError(context, error);
  if (options.compiler.usageAsked) return showCommandHelp(context);
  const std::string& def = options.compiler.inputName;
  if (options.targets.empty())
    options.targets.push_back(fromBase(options.base, options.compiler.outputName));
  for (const std::string& name : options.targets) {
    if (std::string why = unwritableInRule(name); !why.empty()) {
      return usageError(context,
                        "target '" + name + "' " + why + ", which a make rule cannot hold");
    }
  }
  // Read as the compiler reads it: a device or a pipe line by line, stopping at a line too
  // long, so that memory stays bounded whatever the file is.
  std::string text;
  int reason = 0;
  if (!driver::readDefinitionFile(def, &text, &reason)) {
    return fileError(context, def, std::strerror(reason), kExitTrouble);
  }
  std::vector<Include> includes;
  if (!scanDefinitionText(text, options.compiler.symbols, &includes, &error)) {
    return fileError(context, def, error, kExitUnsound);
  }
  std::vector<std::string> prerequisites = {fromBase(options.base, def)};
  if (std::string why = unwritableInRule(prerequisites[0]); !why.empty()) {
    return usageError(context, "definition file name " + why + ", which a make rule cannot hold");
  }
  for (const Include& include : includes) {
    prerequisites.push_back(fromBase(options.base, include.name));
    if (std::string why = unwritableInRule(prerequisites.back()); !why.empty()) {
      return fileError(context, def,
                       "line " + std::to_string(include.line) + ": STRFILE name " + why +
                           ", which a make rule cannot hold",
                       kExitUnsound);
    }
  }
  std::string rule = makeRule(options.targets, prerequisites, options.phony);
  if (options.depfile.empty() || options.depfile == "-") {
    context.out << rule;
    return kExitOk;
  }
  return writeOutputFile(context, options.depfile, rule);
}

}  // namespace mrnx::tool
