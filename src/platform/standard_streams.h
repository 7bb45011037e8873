// The process's standard output and error as plain byte streams: "\n" and "\r" reach them as
// they are on every system, so both programs print the same bytes everywhere. Called first
// thing by the entry points of mrnxc and mrnxtool; one implementation per platform
// (standard_streams_posix.cc, standard_streams_windows.cc), chosen by CMake.
#ifndef MRNX_PLATFORM_STANDARD_STREAMS_H_
#define MRNX_PLATFORM_STANDARD_STREAMS_H_

namespace mrnx::platform {

void useBinaryStandardStreams();

}  // namespace mrnx::platform

#endif  // MRNX_PLATFORM_STANDARD_STREAMS_H_
