// The compiler's files on Windows: an output that is read-only or held open by another
// program fails with the open or write message and leaves the earlier file as it was, a
// replaced file keeps its hidden and system attributes, a compiler ended from outside leaves
// no temporary file, both separators and drive letters
// work in every file name, and names longer than the classic 260-character limit work for
// the definition file and the data file.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace mrnx::driver {
namespace {

namespace fs = std::filesystem;

class WindowsFilesTest : public ScratchFolder {
 protected:
  // Holds `name` open as another program would, sharing only what `share` allows.
  HANDLE hold(const std::string& name, DWORD share) {
    return CreateFileW((dir_ / name).wstring().c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  static constexpr char kDefinition[] = "ENTRY\nSUBENTRY STRING\nSTRFILE inc.txt\nENDSUB\n";
};

TEST_F(WindowsFilesTest, ReadOnlyOutputCannotBeOpened) {
  write("in.def", "ENTRY\n");
  write("out.dat", "earlier bytes");
  const std::wstring out = (dir_ / "out.dat").wstring();
  ASSERT_TRUE(SetFileAttributesW(out.c_str(), FILE_ATTRIBUTE_READONLY));
  HANDLE probe = CreateFileW(out.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    SetFileAttributesW(out.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "a read-only file can still be written here (Wine run by root)";
  }
  EXPECT_EQ(run({"-iin.def", "-oout.dat"}), 6);
  EXPECT_NE(output_.find("\ncould not open out.dat for write\n"), std::string::npos) << output_;
  SetFileAttributesW(out.c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(read("out.dat"), "earlier bytes");
  EXPECT_EQ(files(), (std::vector<std::string>{"in.def", "out.dat"}));
}

TEST_F(WindowsFilesTest, ReplacedFileKeepsItsAttributes) {
  write("in.def", "ENTRY\n");
  write("out.dat", "earlier bytes");
  const std::wstring out = (dir_ / "out.dat").wstring();
  constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ASSERT_TRUE(SetFileAttributesW(out.c_str(), kHiddenSystem));
  if ((GetFileAttributesW(out.c_str()) & kHiddenSystem) != kHiddenSystem) {
    GTEST_SKIP() << "this file system keeps no hidden or system attribute";
  }
  EXPECT_EQ(run({"-iin.def", "-oout.dat"}), 0) << output_;
  EXPECT_EQ(read("out.dat").size(), 16u);
  EXPECT_EQ(GetFileAttributesW(out.c_str()) & kHiddenSystem, kHiddenSystem);
  SetFileAttributesW(out.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFilesTest, OutputHeldOpenElsewhereIsLeftAsItWas) {
  write("in.def", "ENTRY\n");
  const std::string fresh("\0\0\0\0\1\0\0\0\14\0\0\0\0\0\0\0", 16);
  // Sharing nothing, the output cannot be opened for writing. Sharing reading and writing,
  // it opens but cannot be replaced while held; shared for deletion too, whether it can
  // depends on the file system. Either way the earlier file is whole and nothing is left.
  for (DWORD share : {DWORD(0), DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE),
                      DWORD(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)}) {
    write("out.dat", "earlier bytes");
    HANDLE held = hold("out.dat", share);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const int rc = run({"-iin.def", "-oout.dat"});
    CloseHandle(held);
    if (share == 0) {
      EXPECT_EQ(rc, 6);
      EXPECT_NE(output_.find("\ncould not open out.dat for write\n"), std::string::npos);
    } else if (share == (FILE_SHARE_READ | FILE_SHARE_WRITE) || rc != 0) {
      EXPECT_EQ(rc, 3) << share;
      EXPECT_NE(output_.find("\nCould not write out.dat\n"), std::string::npos) << output_;
    }
    EXPECT_EQ(read("out.dat"), rc == 0 ? fresh : "earlier bytes") << share;
    EXPECT_EQ(files(), (std::vector<std::string>{"in.def", "out.dat"})) << share;
  }
}

// The Windows counterpart of the signal tests: mrnxc is ended by TerminateProcess while pass
// two waits for an included file (a pipe this test holds), its temporary file already made.
// The system removes that file with the process; the earlier data file stays as it was.
TEST_F(WindowsFilesTest, EndedCompilerLeavesNoTemporaryFile) {
  const std::string pipeName = "\\\\.\\pipe\\mrnx-" + std::to_string(std::random_device()());
  write("in.def", "ENTRY\nSUBENTRY STRING\nSTRFILE " + pipeName + "\nENDSUB\n");
  write("out.dat", "earlier bytes");
  const std::wstring widePipe(pipeName.begin(), pipeName.end());
  HANDLE pipe = CreateNamedPipeW(widePipe.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                 PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
  HANDLE connected = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  OVERLAPPED overlapped{};
  overlapped.hEvent = connected;
  ConnectNamedPipe(pipe, &overlapped);

  const std::wstring program = fs::absolute(MRNXC_PATH).wstring();
  std::wstring line = L"mrnxc -iin.def -oout.dat";
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = nul;
  startup.hStdError = nul;
  PROCESS_INFORMATION child{};
  ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             dir_.wstring().c_str(), &startup, &child))
      << GetLastError();
  // The compiler opens the pipe in pass two, or ends before; either way within seconds.
  HANDLE waits[] = {connected, child.hProcess};
  const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 30000);
  EXPECT_EQ(woke, WAIT_OBJECT_0) << "the compiler did not reach its include file";
  if (woke == WAIT_OBJECT_0) {
    EXPECT_EQ(files().size(), 3u);  // in.def, out.dat and the temporary file
  }
  TerminateProcess(child.hProcess, 1);
  WaitForSingleObject(child.hProcess, INFINITE);
  for (HANDLE h : {child.hProcess, child.hThread, nul, connected, pipe}) CloseHandle(h);
  EXPECT_EQ(files(), (std::vector<std::string>{"in.def", "out.dat"}));
  EXPECT_EQ(read("out.dat"), "earlier bytes");
}

TEST_F(WindowsFilesTest, BothSeparatorsAndDriveLettersName) {
  fs::create_directories(dir_ / "sub" / "deeper");
  write("sub/deeper/inc.txt", "one\ntwo\n");
  write("inc.txt", "one\ntwo\n");
  write("sub/in.def", kDefinition);
  ASSERT_EQ(run({"-isub/in.def", "-oslash.dat"}), 0) << output_;
  const std::string expected = read("slash.dat");
  ASSERT_FALSE(expected.empty());

  const std::string absolute = dir_.string();  // "C:\users\...": drive letter and backslashes
  ASSERT_EQ(absolute[1], ':');
  write("sub/back.def", "ENTRY\nSUBENTRY STRING\nSTRFILE sub\\deeper\\inc.txt\nENDSUB\n");
  write("sub/forward.def", "ENTRY\nSUBENTRY STRING\nSTRFILE sub/deeper/inc.txt\nENDSUB\n");
  write("sub/drive.def", "ENTRY\nSUBENTRY STRING\nSTRFILE " + absolute.substr(0, 2) +
                             "inc.txt\nENDSUB\n");  // C:inc.txt: the drive's current folder
  const std::vector<std::vector<std::string>> runs = {
      {"-isub\\back.def", "-osub\\deeper\\out.dat"},
      {"-isub/forward.def", "-osub/deeper\\out.dat"},
      {"-i" + absolute + "\\sub\\in.def", "-o" + absolute + "/sub/deeper/out.dat"},
      {"-isub\\drive.def", "-o" + absolute.substr(0, 2) + "sub\\deeper\\out.dat"},
  };
  for (const auto& args : runs) {
    fs::remove(dir_ / "sub" / "deeper" / "out.dat");
    EXPECT_EQ(run(args), 0) << args[0] << " " << args[1] << ": " << output_;
    EXPECT_EQ(read("sub/deeper/out.dat"), expected) << args[0] << " " << args[1];
  }
}

TEST_F(WindowsFilesTest, NamesLongerThanTheClassicLimit) {
  // A folder 300 characters deep, made through the prefixed form the classic calls lack.
  std::wstring deep = L"\\\\?\\" + fs::absolute(dir_).wstring();
  std::string relative;
  for (int i = 0; i < 6; ++i) {
    const std::string part(50, char('a' + i));
    deep += L"\\" + std::wstring(part.begin(), part.end());
    relative += (i == 0 ? "" : "\\") + part;
    ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr)) << GetLastError();
  }
  write("inc.txt", "one\ntwo\n");
  write("in.def", kDefinition);
  ASSERT_EQ(run({"-iin.def", "-oshort.dat"}), 0) << output_;
  const std::string expected = read("short.dat");
  std::ofstream(fs::path(deep + L"\\in.def"), std::ios::binary) << kDefinition;

  const std::string absolute = dir_.string() + "\\" + relative;
  ASSERT_GT(absolute.size(), 300u);
  for (const std::string& folder : {relative, absolute}) {
    EXPECT_EQ(run({"-i" + folder + "\\in.def", "-o" + folder + "\\out.dat"}), 0) << output_;
    std::ifstream in(fs::path(deep + L"\\out.dat"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
    in.close();
    EXPECT_TRUE(DeleteFileW((deep + L"\\out.dat").c_str()));
  }
  std::vector<std::wstring> left;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((deep + L"\\*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    left.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::wstring>{L".", L"..", L"in.def"}));
  // The fixture's clean-up uses the classic calls; the deep part goes here.
  EXPECT_TRUE(DeleteFileW((deep + L"\\in.def").c_str()));
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(RemoveDirectoryW(deep.c_str())) << GetLastError();
    deep.resize(deep.rfind(L'\\'));
  }
}

}  // namespace
}  // namespace mrnx::driver
