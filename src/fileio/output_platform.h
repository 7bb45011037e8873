// The platform's part of the output target: following the output name as opening it would,
// the temporary file, writing, syncing and putting the file in place. One implementation per
// platform (output_platform_posix.cc, ...), chosen by CMake; output_target.cc holds the
// decisions and calls only these.
#ifndef MRNX_FILEIO_OUTPUT_PLATFORM_H_
#define MRNX_FILEIO_OUTPUT_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mrnx::fileio::platform {

// An open file of the platform (a descriptor, a handle); kNoHandle when there is none.
using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

enum class NameKind { kMissing, kRegular, kOther };

struct OutputName {
  std::string path;  // the name after following every symbolic link
  NameKind kind = NameKind::kMissing;
  bool shared = false;  // a regular file with more than one hard link
};

// Follows the symbolic links of `path` as opening it for writing would. False when that open
// would fail on the name itself (a link loop, a name too long, a folder that is a file).
[[nodiscard]] bool resolveName(const std::string& path, OutputName* name);

// Opens the existing file `path` for writing, neither creating nor cutting it.
[[nodiscard]] Handle openExisting(const std::string& path);

// Creates a new temporary file in the folder of `path`, unnamed where the platform allows;
// *named receives its name when it has one (and is empty otherwise). kNoHandle when the
// folder does not take a new file; *denied then says whether for want of permission.
// `unnamed` false asks for a named one at once.
[[nodiscard]] Handle createTemporary(const std::string& path, std::string* named, bool* denied,
                                     bool unnamed = true);

// For tests: makes every temporary file a named one, as on file systems without unnamed files.
void useNamedTemporariesOnly(bool named);

// Gives `temp` the mode and, where the process may, the owner and group of the file `path`.
void copyOwnerAndMode(Handle temp, const std::string& path);

// Writes every byte at the current position; false on any failed or short write.
[[nodiscard]] bool writeAll(Handle file, std::string_view bytes);
// Writes every byte at offset `at`; false as writeAll. Where the next writeAll() writes is
// then unknown until a truncate() puts the position at the new end.
[[nodiscard]] bool writeAt(Handle file, std::uint64_t at, std::string_view bytes);
// Reads `size` bytes at offset `at` into `into`; false unless every one was read.
[[nodiscard]] bool readAt(Handle file, std::uint64_t at, char* into, std::size_t size);
// Cuts the file to `size` bytes.
[[nodiscard]] bool truncate(Handle file, std::uint64_t size);
// Forces the file's data to the storage device; safe beside a writeAt() on another thread.
[[nodiscard]] bool syncFile(Handle file);
// Releases the handle; false when the system reports a failure in doing so.
[[nodiscard]] bool closeFile(Handle file);

// Gives the unnamed temporary file `temp` a fresh temporary name in the folder of `path`,
// watched for signal cleanup, and puts it in *named. False when it cannot be linked here.
[[nodiscard]] bool nameTemporary(Handle temp, const std::string& path, std::string* named);

// Copies every byte of the temporary file `from` (from its start) to `to`'s position.
[[nodiscard]] bool copyContents(Handle from, Handle to);

// Closes the named temporary file `temp` and puts it in place under `path`, replacing any
// file of that name in one step. False, with nothing of the temporary file left, on any
// failure.
[[nodiscard]] bool publish(Handle temp, const std::string& named, const std::string& path);

// Removes a named temporary file that will not be published.
void removeFile(const std::string& named);

// Makes the folder of `path` record its new entry on the storage device (best effort: the
// file itself is complete and in place by then).
void syncFolderOf(const std::string& path);

}  // namespace mrnx::fileio::platform

#endif  // MRNX_FILEIO_OUTPUT_PLATFORM_H_
