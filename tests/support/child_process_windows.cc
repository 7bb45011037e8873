// runChild on Windows: CreateProcessW with the command line quoted as the C runtime splits
// it, an inherited pipe for the output, and a job object for the memory limit.
#include <windows.h>

#include "tests/support/child_process.h"

namespace mrnx::testing {
namespace {

std::wstring widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), wide.data(), n);
  return wide;
}

// One argument quoted so that the runtime's argument splitter gives it back unchanged:
// backslashes are literal except before a quote, where they and the quote are escaped.
void appendQuoted(const std::wstring& arg, std::wstring* line) {
  if (!line->empty()) *line += L' ';
  *line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"') backslashes = backslashes * 2 + 1;
    line->append(backslashes, L'\\');
    backslashes = 0;
    *line += c;
  }
  line->append(backslashes * 2, L'\\');
  *line += L'"';
}

struct Handle {
  HANDLE h = nullptr;
  ~Handle() {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

}  // namespace

ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& dir, std::size_t memoryLimit, const char* name) {
  ChildResult result;
  const std::wstring application = std::filesystem::absolute(widen(program)).wstring();
  std::wstring line;
  appendQuoted(name != nullptr ? widen(name) : application, &line);
  for (const std::string& a : args) appendQuoted(widen(a), &line);

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle readEnd, writeEnd, job;
  if (!CreatePipe(&readEnd.h, &writeEnd.h, &inherit, 0)) return result;
  SetHandleInformation(readEnd.h, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd.h;
  startup.hStdError = writeEnd.h;
  // Under Wine on a loaded machine a process start now and then fails for a moment; a few
  // tries keep that from passing for the program's own failure.
  PROCESS_INFORMATION info{};
  bool started = false;
  for (int attempt = 1; attempt <= 5 && !started; ++attempt) {
    started = CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                             CREATE_SUSPENDED, nullptr, dir.wstring().c_str(), &startup, &info);
    if (!started) Sleep(DWORD(100 * attempt));
  }
  if (!started) return result;
  Handle process{info.hProcess}, thread{info.hThread};
  if (memoryLimit != 0) {
    job.h = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
    limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    limit.ProcessMemoryLimit = memoryLimit;
    if (job.h == nullptr ||
        !SetInformationJobObject(job.h, JobObjectExtendedLimitInformation, &limit, sizeof limit) ||
        !AssignProcessToJobObject(job.h, process.h)) {
      TerminateProcess(process.h, 1);
      return result;
    }
  }
  ResumeThread(thread.h);
  CloseHandle(writeEnd.h);
  writeEnd.h = nullptr;
  char buffer[4096];
  for (DWORD n; ReadFile(readEnd.h, buffer, sizeof buffer, &n, nullptr) && n > 0;) {
    result.output.append(buffer, n);
  }
  WaitForSingleObject(process.h, INFINITE);
  DWORD code = 0;
  if (GetExitCodeProcess(process.h, &code)) result.exitCode = int(code);
  return result;
}

std::string memoryLimitMissing() {
  // Wine accepts a job's memory limit but does not enforce it.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr) {
    return "Wine does not enforce a job's memory limit";
  }
  return "";
}

}  // namespace mrnx::testing
