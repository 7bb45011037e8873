// Running one program for the fault loops (fork and exec, so the environment and the folder
// are the child's alone) and snapshots of a folder's content.
#include "fault_run.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

// Starts a program in a child process with its own environment, folder, standard streams and
// processor mask, and collects its exit status and output. The output goes through files in a
// scratch folder, read back once the child has ended. Another pair of functions records a folder
// tree as names and contents and later puts it back, so that repeated runs start from the same
// files.
extern char** environ;

namespace mrnx::fault {

namespace fs = std::filesystem;

namespace {

// The mask for `processors` (not kInherited); false when there is none.
bool processorMask(Processors processors, cpu_set_t* set) {
  CPU_ZERO(set);
  if (sched_getaffinity(0, sizeof(*set), set) != 0 || CPU_COUNT(set) == 0) return false;
  if (processors == Processors::kOne) {
    // The count checked above is not zero, so this search ends; with processors 2 and 3 allowed it
    // picks 2.
    int first = 0;
    while (!CPU_ISSET(first, set)) ++first;
    CPU_ZERO(set);
    CPU_SET(first, set);
    return true;
  }
  if (CPU_COUNT(set) >= 2) return true;
  // The inherited mask holds a single processor, so ask for all those online; the system may still
  // refuse or trim this, which is why processorsAvailable tries the mask out.
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  if (online < 2) return false;
  CPU_ZERO(set);
  for (long k = 0; k < online && k < CPU_SETSIZE; ++k) CPU_SET(static_cast<int>(k), set);
  return true;
}

}  // namespace

bool processorsAvailable(Processors processors) {
  if (processors == Processors::kInherited) return true;
  cpu_set_t set;
  if (!processorMask(processors, &set)) return false;
  // Tried on a thread of its own, which then reads back what the system granted.
  int granted = 0;
  // Affinity set with pid 0 belongs to the calling thread, so the caller's own mask stays as it
  // was. If either call fails, `granted` stays 0 and the answer is false.
  std::thread([&] {
    cpu_set_t now;
    CPU_ZERO(&now);
    if (sched_setaffinity(0, sizeof(set), &set) == 0 &&
        sched_getaffinity(0, sizeof(now), &now) == 0)
      granted = CPU_COUNT(&now);
  }).join();
  return processors == Processors::kOne ? granted == 1 : granted >= 2;
}

// A file that cannot be opened reads as empty, with no error.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const fs::path& folder, const std::vector<std::string>& env,
                     const fs::path& scratch, const std::string* input, Processors processors) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // The given variables come before the inherited ones because getenv returns the first match. The
  // pointer arrays point into `words` and `vars`, which must not change until execve.
  std::vector<std::string> vars = env;
  for (char** e = environ; *e != nullptr; ++e) vars.push_back(*e);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  const std::string outName = (scratch / "stdout").string();
  const std::string errName = (scratch / "stderr").string();
  const std::string where = folder.string();

  RunResult result;
  cpu_set_t mask;
  if (processors != Processors::kInherited && !processorMask(processors, &mask)) return result;
  int pipeEnds[2] = {-1, -1};
  if (input != nullptr) {
    // Filled before the child starts, so nothing waits on anything; more than the pipe holds
    // would wait for ever, and fails the run instead.
    if (pipe(pipeEnds) != 0) return result;
    const int room = fcntl(pipeEnds[1], F_GETPIPE_SZ);
    if (room < 0 || input->size() > static_cast<std::size_t>(room) ||
        write(pipeEnds[1], input->data(), input->size()) != static_cast<ssize_t>(input->size())) {
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      return result;
    }
    // The write end is closed before the fork; a copy left open in the child would keep it from
    // ever seeing end of file.
    close(pipeEnds[1]);
  }
  pid_t child = fork();
  if (child == 0) {
    if (input != nullptr) dup2(pipeEnds[0], 0);
    // Opened before chdir, so that a relative scratch path still means the parent's current
    // folder.
    int out = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit skips the exit handlers and stream buffers copied from the parent. Codes 125 to 127
    // mark a child that failed before the program started.
    if (out < 0 || err < 0 || chdir(where.c_str()) != 0) _exit(126);
    if (processors != Processors::kInherited && sched_setaffinity(0, sizeof(mask), &mask) != 0)
      _exit(125);
    dup2(out, 1);
    dup2(err, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (input != nullptr) close(pipeEnds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return result;
  // An end by signal is reported as the shell does: signal 11 gives 139.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = readFile(outName);
  result.err = readFile(errName);
  return result;
}

Tree snapshot(const fs::path& folder) {
  Tree tree;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(item.path(), folder).string();
    // A folder is recorded as "/" in place of contents; permissions and times are not kept.
    tree[name] = item.is_directory() ? std::string("/") : readFile(item.path());
  }
  return tree;
}

void restore(const fs::path& folder, const Tree& tree) {
  // Collected first, since deleting entries during the walk could upset the iterator.
  std::vector<fs::path> extra;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (!tree.count(fs::relative(item.path(), folder).string())) extra.push_back(item.path());
  }
  std::error_code ec;
  for (const fs::path& path : extra) fs::remove_all(path, ec);
  for (const auto& [name, bytes] : tree) {
    const fs::path path = folder / name;
    if (bytes == "/") {
      fs::create_directories(path);
    } else if (!fs::is_regular_file(path) || readFile(path) != bytes) {
      // Clears whatever has taken the name, even a folder, before the file is written anew;
      // unchanged files are left alone.
      fs::remove_all(path);
      std::ofstream(path, std::ios::binary) << bytes;
    }
  }
}

}  // namespace mrnx::fault
