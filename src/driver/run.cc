// The frame of every run of mrnxc.
#include "driver/run.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "driver/ahead_writer.h"
#include "driver/compression_pool.h"
#include "driver/definition_input.h"
#include "driver/entry_guess.h"
#include "driver/exit_codes.h"
#include "driver/memory_buffer.h"
#include "driver/messages.h"
#include "driver/one_pass.h"
#include "driver/options.h"
#include "driver/page_release.h"
#include "driver/pass_one.h"
#include "driver/pass_two.h"
#include "driver/size_guard.h"
#include "fileio/input_file.h"
#include "fileio/mapped_file.h"
#include "fileio/output_target.h"

namespace mrnx::driver {
namespace {

// Whether both names lead to one file (same device and inode), so that writing the output
// would destroy the definition file.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// The one-pass route on a mapped definition file: the run's output from pass one's heading to
// its end. False, with nothing printed, when the two passes must compile the file. A target
// that holds its bytes back gets the entry blocks while they are compiled; any other gets the
// whole file at the end, as it may not see bytes of a run that is handed on.
bool compileMapped(const fileio::MappedFile& mapped, const RunOptions& options,
                   fileio::OutputTarget& target, std::ostream& out, unsigned threads, int* rc) {
  const auto bytes = mapped.bytes();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The writer ahead outlives the compiled output, whose workers may write into it.
  std::optional<AheadWriter> ahead;
  OnePassOutput compiled;
  if (target.holdsBack()) {
    const std::uint64_t entries = guessEntryCount(text);
    ahead.emplace(target, entries);
    compiled.blocks.setTaker(&*ahead, aheadStep());
    // Room that a wrong guess leaves unused is never touched, and so costs no memory.
    compiled.entryStarts.reserve(entries);
    compiled.subentryCounts.reserve(entries);
  }
  if (!compileInOnePass(text, options.compression, options.symbols, &compiled, nullptr, threads)) {
    ahead.reset();
    target.discard();  // the entry blocks written so far
    return false;
  }
  out << kPassOne << kPassTwo;
  bool written = true;
  if (ahead) {
    written = ahead->finish(compiled);
  } else {
    writeDataFile(compiled, target);
  }
  // The device takes the last bytes while the lines are printed.
  printProgressLines(compiled.subentryCounts, out);
  if (ahead && !ahead->settle()) written = false;
  if (!written || !target.commit()) {
    say(out, kWriteFailed, options.outputName.c_str());
    *rc = kExitOutOfMemory;
    return true;
  }
  out << kDone;
  *rc = kExitOk;
  return true;
}

}  // namespace

int runCompiler(int argc, const char* const* argv, std::ostream& out) {
  return runCompiler(argc, argv, out, compileThreads());
}

int runCompiler(int argc, const char* const* argv, std::ostream& out, unsigned threads) {
  return runCompiler(argc, argv, out, threads, Route::kOnePassFirst);
}

int runCompiler(int argc, const char* const* argv, std::ostream& out, unsigned threads,
                Route route) {
  out << kBanner;
  RunOptions options;
  if (int rc = takeOptions(argc, argv, &options, out); rc != kExitOk) return rc;
  const std::string& input = options.inputName;
  const std::string& output = options.outputName;
  say(out, kUsingFiles, input.c_str(), output.c_str());

  clearLimitPassed();
  // A regular file is mapped for the one-pass route; anything else, and a file that route
  // gives up on, is read into memory for the two passes.
  fileio::MappedFile mapped;
  int mapError = 0;
  const bool onePass = route == Route::kOnePassFirst && fileio::isRegularFile(input) &&
                       mapped.open(input, UINT64_MAX, &mapError) == fileio::MapResult::kOk;
  std::string text;
  if (!onePass && !readDefinitionFile(input, &text)) {
    say(out, kCannotRead, input.c_str());
    return kExitCannotOpen;
  }
  fileio::OutputTarget target;
  if (sameFile(input, output) || !target.open(output)) {
    say(out, kCannotWrite, output.c_str());
    return kExitCannotOpen;
  }
  if (onePass) {
    if (int rc; compileMapped(mapped, options, target, out, threads, &rc)) return rc;
    mapped = fileio::MappedFile();
    clearLimitPassed();  // a payload batch of the route may have passed the guard
    if (!readDefinitionFile(input, &text)) {
      say(out, kCannotRead, input.c_str());
      return kExitCannotOpen;
    }
  }

  Skeleton skeleton;
  if (int rc = runPassOne(&text, options.compression, options.symbols, &skeleton, out);
      rc != kExitOk) {
    return rc;
  }
  // Pass two reads only the kept lines at the front of the text; the rest can go.
  const std::size_t kept = skeleton.lines.size();
  releasePages(text.data() + kept, text.size() - kept);
  MemoryBuffer buffer;
  const int rc = runPassTwo(skeleton, buffer, out, threads);
  if (limitPassed()) {
    // The 4 GiB guard: the data file cannot hold its offsets and lengths in 32 bits.
    say(out, kWriteFailed, output.c_str());
    return kExitOutOfMemory;
  }
  if (rc != kExitOk) return rc;
  if (!target.commit(buffer.bytes())) {
    say(out, kWriteFailed, output.c_str());
    return kExitOutOfMemory;
  }
  out << kDone;
  return kExitOk;
}

}  // namespace mrnx::driver
