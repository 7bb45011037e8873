// Narrow to wide names and the long-name prefix for the Windows calls.
#include "fileio/windows_path.h"

#include <windows.h>

namespace mrnx::fileio::platform {
namespace {

// Names at least this long go through the prefixed form; MAX_PATH counts the final NUL and a
// folder name must leave room for an 8.3 file name, hence the margin.
constexpr std::size_t kClassicLimit = MAX_PATH - 12;

std::wstring widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}

}  // namespace

std::wstring widePath(const std::string& path) {
  std::wstring wide = widen(path);
  if (wide.size() < kClassicLimit || wide.starts_with(L"\\\\?\\")) return wide;
  // The prefixed form is taken literally: no relative parts, no forward slashes. The full
  // name resolves both, from the current folder of the drive.
  DWORD need = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (need == 0) return wide;
  std::wstring full(need, L'\0');
  DWORD got = GetFullPathNameW(wide.c_str(), need, full.data(), nullptr);
  if (got == 0 || got >= need) return wide;
  full.resize(got);
  if (full.starts_with(L"\\\\.\\")) return full;                           // a device
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share
  return L"\\\\?\\" + full;
}

std::string narrowPath(const std::wstring& path) {
  if (path.empty()) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.data(), static_cast<int>(path.size()), narrow.data(), n,
                      nullptr, nullptr);
  return narrow;
}

std::string folderPrefix(const std::string& path) {
  std::size_t separator = path.find_last_of("/\\");
  if (separator != std::string::npos) return path.substr(0, separator + 1);
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  return std::string();
}

}  // namespace mrnx::fileio::platform
