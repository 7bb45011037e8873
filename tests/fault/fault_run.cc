// Running one program for the fault loops (fork and exec, so the environment and the folder
// are the child's alone) and snapshots of a folder's content.
#include "fault_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

extern char** environ;

namespace mrnx::fault {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const fs::path& folder, const std::vector<std::string>& env,
                     const fs::path& scratch, const std::string* input) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> vars = env;
  for (char** e = environ; *e != nullptr; ++e) vars.push_back(*e);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  const std::string outName = (scratch / "stdout").string();
  const std::string errName = (scratch / "stderr").string();
  const std::string where = folder.string();

  RunResult result;
  int pipeEnds[2] = {-1, -1};
  if (input != nullptr) {
    // Filled before the child starts, so nothing waits on anything.
    if (pipe(pipeEnds) != 0 ||
        write(pipeEnds[1], input->data(), input->size()) != static_cast<ssize_t>(input->size())) {
      return result;
    }
    close(pipeEnds[1]);
  }
  pid_t child = fork();
  if (child == 0) {
    if (input != nullptr) dup2(pipeEnds[0], 0);
    int out = open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(where.c_str()) != 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (input != nullptr) close(pipeEnds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = readFile(outName);
  result.err = readFile(errName);
  return result;
}

Tree snapshot(const fs::path& folder) {
  Tree tree;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(item.path(), folder).string();
    tree[name] = item.is_directory() ? std::string("/") : readFile(item.path());
  }
  return tree;
}

void restore(const fs::path& folder, const Tree& tree) {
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
      fs::remove_all(path);
      std::ofstream(path, std::ios::binary) << bytes;
    }
  }
}

}  // namespace mrnx::fault
