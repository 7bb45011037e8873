// The subcommands that read one data file: list, show, extract and verify. Each parses its
// arguments, opens the file through the reader and renders what it found.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "reader/file_check.h"
#include "tool/arguments.h"
#include "tool/command.h"
#include "tool/content_view.h"
#include "tool/listing.h"

namespace mrnx::tool {
namespace {

// Parses the arguments and insists on `count` positional words (0: any number).
bool parseFor(CommandContext& context, const ArgumentGrammar& grammar, std::size_t count,
              Arguments* parsed, int* status) {
  // On false, *status already holds the exit code and the message has been given, so the caller
  // just returns it. On true, *status is left as it was.
  std::string error;
  if (!parseArguments(context.args, grammar, parsed, &error)) {
    *status = usageError(context, error);
    return false;
  }
  // A count of 0 skips this check, which is why runList and runVerify test for an empty operand
  // list themselves. With a count of 2, one word gives "missing operand" and three give "too many
  // operands".
  if (count != 0 && parsed->positional.size() != count) {
    *status = usageError(
        context, parsed->positional.size() < count ? "missing operand" : "too many operands");
    return false;
  }
  return true;
}

}  // namespace

// A file that fails to open does not end the run: its status is kept in `worst` and the next file
// is listed. Taking the maximum relies on the exit constants growing with severity.
int runList(CommandContext& context) {
  Arguments args;
  int status = kExitOk;
  if (!parseFor(context, ArgumentGrammar{{"--json"}, {}}, 0, &args, &status)) return status;
  if (args.positional.empty()) return usageError(context, "missing operand");
  // Several files: each listing follows its file's name, as a line "FILE:" or a JSON row.
  bool several = args.positional.size() > 1;
  int worst = kExitOk;
  for (const std::string& path : args.positional) {
    reader::DataFile file;
    if ((status = openDataFile(context, path, &file)) != kExitOk) {
      worst = std::max(worst, status);
      continue;
    }
    if (several && args.has("--json")) {
      context.out << "{\"file\":" << jsonString(path) << "}\n";
    } else if (several) {
      // Compares addresses, not text, so only the first operand goes without the blank line, even
      // when the same path is given twice.
      context.out << (&path == &args.positional.front() ? "" : "\n") << path << ":\n";
    }
    writeListing(file, args.has("--json"), context.out);
  }
  return worst;
}

// Shows a whole entry for N, or one subentry for N:K. Both forms end up as pointers in `shown`, so
// one loop does the writing.
int runShow(CommandContext& context) {
  Arguments args;
  int status = kExitOk;
  if (!parseFor(context, ArgumentGrammar{{"--all"}, {}}, 2, &args, &status)) return status;
  const std::size_t limit = args.has("--all") ? SIZE_MAX : kShownBytes;
  std::uint32_t n = 0;
  std::uint32_t k = 0;
  // The address is parsed before the file is opened, so a malformed one is a usage error whatever
  // the state of the file. From here on, a k of 0 stands for the whole entry.
  if (!parseAddress(args.positional[1], true, &n, &k)) {
    return usageError(context, "bad address '" + args.positional[1] + "' (want N or N:K)");
  }
  const std::string& path = args.positional[0];
  reader::DataFile file;
  if ((status = openDataFile(context, path, &file)) != kExitOk) return status;
  const reader::Entry* entry = file.findEntry(n);
  if (entry == nullptr) {
    return fileError(context, path, "no entry " + std::to_string(n), kExitTrouble);
  }
  // Holds addresses of subentries, not copies, so `file` must outlive the writing loop below.
  std::vector<const reader::Subentry*> shown;
  if (k == 0) {
    for (const reader::Subentry& sub : entry->subentries) shown.push_back(&sub);
    // An entry without subentries is not an error: this line is printed, the loop below has
    // nothing to do and the status is kExitOk.
    if (shown.empty()) context.out << n << ": no subentries\n";
  } else if (const reader::Subentry* sub = file.findSubentry(n, k)) {
    shown.push_back(sub);
  } else {
    return fileError(context, path, "no subentry " + args.positional[1], kExitTrouble);
  }
  // Stops at the first subentry that cannot be written; those before it have already gone to
  // context.out.
  for (const reader::Subentry* sub : shown) {
    std::string error;
    if (!writeSubentry(file, *sub, context.out, &error, limit)) {
      return fileError(context, path, error, kExitUnsound);
    }
  }
  return kExitOk;
}

int runExtract(CommandContext& context) {
  Arguments args;
  int status = kExitOk;
  if (!parseFor(context, ArgumentGrammar{{"--stored"}, {'o'}}, 2, &args, &status)) return status;
  std::uint32_t n = 0;
  std::uint32_t k = 0;
  // The false refuses a bare N, which runShow accepts, since one payload has to be picked.
  if (!parseAddress(args.positional[1], false, &n, &k)) {
    return usageError(context, "bad address '" + args.positional[1] + "' (want N:K)");
  }
  const std::string& path = args.positional[0];
  reader::DataFile file;
  if ((status = openDataFile(context, path, &file)) != kExitOk) return status;
  const reader::Subentry* sub = file.findSubentry(n, k);
  if (sub == nullptr) {
    return fileError(context, path, "no subentry " + args.positional[1], kExitTrouble);
  }
  // When -o is repeated the last one counts; without it "-" is passed as the output name.
  const std::string* out = args.last('o');
  return writePayload(context, path, file, *sub, args.has("--stored"), out == nullptr ? "-" : *out);
}

// The name serves only for the messages; the check works on the bytes alone. Problems and their
// count go to err, the ok line to out.
int reportCheck(std::string_view name, std::span<const std::uint8_t> bytes, std::ostream& out,
                std::ostream& err) {
  std::vector<reader::Problem> problems;
  reader::CheckSummary summary;
  // The return value picks the branch, not the number of problems, and the summary is read only on
  // success.
  if (!reader::checkDataFile(bytes, &problems, &summary)) {
    for (const reader::Problem& p : problems) {
      err << "mrnxtool: " << name << ": " << reader::formatProblem(p) << "\n";
    }
    err << "mrnxtool: " << name << ": " << problems.size()
        << (problems.size() == 1 ? " problem found\n" : " problems found\n");
    return kExitUnsound;
  }
  out << name << ": ok, " << summary.entries << " entries, " << summary.subentries
      << " subentries, " << summary.decoded << " compressed payloads decoded\n";
  return kExitOk;
}

// Works on the file's raw bytes instead of calling openDataFile as the other commands do, so that
// reportCheck can list several problems for one file.
int runVerify(CommandContext& context) {
  Arguments args;
  int status = kExitOk;
  if (!parseFor(context, ArgumentGrammar{}, 0, &args, &status)) return status;
  if (args.positional.empty()) return usageError(context, "missing operand");
  // Every file is checked; the status is the worst of them (trouble over unsound over ok).
  int worst = kExitOk;
  for (const std::string& path : args.positional) {
    fileio::MappedFile file;
    status = readInputFile(context, path, &file);
    // Runs only when the file could be read; otherwise the reading status is what counts towards
    // the worst.
    if (status == kExitOk) status = reportCheck(path, file.bytes(), context.out, context.err);
    worst = std::max(worst, status);
  }
  return worst;
}

}  // namespace mrnx::tool
