# The names a project using mrnx sees, the same whether it found an installed package or added
# this tree with add_subdirectory: mrnx::reader, mrnx::mrnxc, mrnx::mrnxtool, the reader's
# headers as <mrnx/reader/...>, and mrnx_add_datafile(). Included by the top-level
# CMakeLists.txt once every library target exists; the install rules build on it.
include(GNUInstallDirs)

add_library(mrnx::reader ALIAS mrnx_reader)
add_executable(mrnx::mrnxc ALIAS mrnxc)
add_executable(mrnx::mrnxtool ALIAS mrnxtool)
include(${CMAKE_CURRENT_LIST_DIR}/mrnxDatafile.cmake)

# The public headers: the reader's, and the format constants and file access it includes.
set(MRNX_PUBLIC_HEADER_DIRS reader datafile fileio)
# In the build tree the public headers are copied below include/mrnx, so a subproject includes
# them as an installed package's users do; the copies follow the sources at each configure.
set(MRNX_BUILD_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
foreach(folder IN LISTS MRNX_PUBLIC_HEADER_DIRS)
  file(GLOB headers CONFIGURE_DEPENDS ${MRNX_SRC_DIR}/${folder}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    configure_file(${header} ${MRNX_BUILD_INCLUDE_DIR}/mrnx/${folder}/${name} COPYONLY)
  endforeach()
endforeach()

# The libraries a reader user links, with their exported names (mrnx::reader, ...). Inside the
# build every library sees the tree's src/; installed, the reader's headers are found as
# <mrnx/reader/...> and, from each other, as "reader/...".
# The set is mrnx_reader and every mrnx library it links, found by walking the links, so that
# a library added below the reader is installed and exported with it.
set(MRNX_EXPORTED_LIBRARIES "")
set(pending mrnx_reader)
while(pending)
  list(POP_FRONT pending library)
  if(NOT TARGET ${library} OR library IN_LIST MRNX_EXPORTED_LIBRARIES)
    continue()
  endif()
  list(APPEND MRNX_EXPORTED_LIBRARIES ${library})
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${library} ${property})
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^mrnx_")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endforeach()
endwhile()
foreach(library IN LISTS MRNX_EXPORTED_LIBRARIES)
  set_property(TARGET ${library} PROPERTY INTERFACE_INCLUDE_DIRECTORIES
    "$<BUILD_INTERFACE:${MRNX_SRC_DIR}>"
    "$<BUILD_INTERFACE:${MRNX_BUILD_INCLUDE_DIR}>"
    "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>"
    "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/mrnx>")
  target_compile_features(${library} INTERFACE cxx_std_20)
  string(REPLACE "mrnx_" "" export_name ${library})
  set_property(TARGET ${library} PROPERTY EXPORT_NAME ${export_name})
endforeach()
