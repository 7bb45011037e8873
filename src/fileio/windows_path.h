// Names of files as the Windows calls take them: the program's narrow names (the command
// line's and the definition file's bytes, in the system's ANSI code page, as the C runtime
// reads them) made wide, with the \\?\ prefix on names too long for the classic calls so that
// any length the file system allows works. Both / and \ separate folders, a drive letter may
// lead. Used by the Windows files of this library only.
#ifndef MRNX_FILEIO_WINDOWS_PATH_H_
#define MRNX_FILEIO_WINDOWS_PATH_H_

#include <string>

namespace mrnx::fileio::platform {

// `path` widened; a name of MAX_PATH characters or more is made absolute and prefixed.
std::wstring widePath(const std::string& path);

// The inverse of the widening, for names the system hands back.
std::string narrowPath(const std::wstring& path);

// The part of `path` up to and including its last separator, or its drive ("C:"); empty for
// a bare name. A new file beside `path` is this prefix followed by its own name.
std::string folderPrefix(const std::string& path);

}  // namespace mrnx::fileio::platform

#endif  // MRNX_FILEIO_WINDOWS_PATH_H_
