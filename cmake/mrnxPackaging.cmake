# CPack: what `cpack` (and scripts/package.sh) makes from the install rules. The generators
# follow the platform: a .deb and a .tar.gz where dpkg is found, a .tar.gz elsewhere on Unix,
# a .zip on Windows. Included by the top-level CMakeLists.txt after the install rules.
set(CPACK_PACKAGE_NAME mrnx)
set(CPACK_PACKAGE_VENDOR "mrnx developers")
set(CPACK_PACKAGE_CONTACT "mrnx maintainers <maintainers@mrnx.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "compiler and inspector for DOS-era mrnx data files")
set(CPACK_PACKAGE_DESCRIPTION
  "mrnxc compiles a text definition file of numbered entries (strings, included text files, \
byte blocks, packed records, LZW- or LZSS-compressed forms of these) into one binary data \
file. mrnxtool lists, shows, extracts, verifies and decompiles data files, and writes make \
rules for builds. The package holds both programs, the reader library with its headers and \
CMake package, man pages, bash completion, docs and examples.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY mrnx)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
  find_program(MRNX_DPKG dpkg)
  if(MRNX_DPKG)
    list(APPEND CPACK_GENERATOR DEB)
  endif()
endif()

# The .deb: Debian's file name, section and dependencies found from the programs' libraries.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(MRNX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(MRNX_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()

include(CPack)
