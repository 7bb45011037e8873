# GoogleTest for the test suites: the installed package on a native build; on a cross build
# (Windows) the library is built from the sources Debian's googletest package ships, with the
# cross compiler. Either way the suites link GTest::gtest and GTest::gtest_main.
if(CMAKE_CROSSCOMPILING)
  set(MRNX_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${MRNX_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
