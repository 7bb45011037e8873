# Toolchain for cross-building the Windows programs (64-bit) with MinGW-w64 on Debian: the
# posix-threads compilers, the C and C++ runtimes linked statically so that mrnxc.exe and
# mrnxtool.exe need no DLL beside them. scripts/windows.sh uses it; the test programs run
# under Wine through CMAKE_CROSSCOMPILING_EMULATOR, set there or on the command line.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MRNX_MINGW_TRIPLE x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${MRNX_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${MRNX_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${MRNX_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW-w64 sysroot only, programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MRNX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread inside every executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
