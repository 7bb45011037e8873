// Opening a C stream by the program's narrow name, as std::fopen does, with names of any
// length the system allows. One implementation per platform (open_stream_posix.cc,
// open_stream_windows.cc), chosen by CMake; input_file.cc opens every input through it.
#ifndef MRNX_FILEIO_OPEN_STREAM_H_
#define MRNX_FILEIO_OPEN_STREAM_H_

#include <cstdio>
#include <string>

namespace mrnx::fileio::platform {

// Null on failure, errno telling why.
std::FILE* openStream(const std::string& path, const char* mode);

}  // namespace mrnx::fileio::platform

#endif  // MRNX_FILEIO_OPEN_STREAM_H_
