# Install rules and the CMake package: the programs to bin, the reader library (with the
# static engine libraries it needs) and its headers under include/mrnx, the package files
# under lib/cmake/mrnx, and the man pages, completion, docs and examples under share.
# Included by the top-level CMakeLists.txt after mrnxUsage.cmake.
include(CMakePackageConfigHelpers)

set(MRNX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/mrnx")
install(TARGETS mrnxc mrnxtool EXPORT mrnxTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${MRNX_EXPORTED_LIBRARIES} EXPORT mrnxTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(folder IN LISTS MRNX_PUBLIC_HEADER_DIRS)
  install(DIRECTORY ${MRNX_SRC_DIR}/${folder} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/mrnx
    FILES_MATCHING PATTERN "*.h")
endforeach()

install(EXPORT mrnxTargets NAMESPACE mrnx:: DESTINATION ${MRNX_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/mrnxConfig.cmake.in
  ${PROJECT_BINARY_DIR}/mrnxConfig.cmake INSTALL_DESTINATION ${MRNX_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/mrnxConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/mrnxConfig.cmake ${PROJECT_BINARY_DIR}/mrnxConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/mrnxDatafile.cmake DESTINATION ${MRNX_CMAKE_DIR})

# Man pages are installed compressed where gzip is found, as Debian keeps them.
find_program(MRNX_GZIP gzip)
set(man_outputs "")
foreach(page mrnxc.1 mrnxtool.1 mrnx.5)
  string(REGEX REPLACE ".*\\." "" section ${page})
  set(source ${PROJECT_SOURCE_DIR}/man/${page})
  if(MRNX_GZIP)
    set(compressed ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${MRNX_GZIP} -9nc ${source} > ${compressed}
      DEPENDS ${source} VERBATIM)
    list(APPEND man_outputs ${compressed})
    set(source ${compressed})
  endif()
  install(FILES ${source} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
if(man_outputs)
  add_custom_target(mrnx_man_pages ALL DEPENDS ${man_outputs})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/completion/mrnxtool ${PROJECT_SOURCE_DIR}/completion/mrnxc
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
  FILES_MATCHING PATTERN "*.md")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
  PATTERN "*.dat" EXCLUDE)
