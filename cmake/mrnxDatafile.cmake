# mrnx_add_datafile(): compiling a definition file into a data file as a build step, with a
# depfile from `mrnxtool deps`, so that the data file is rebuilt when the definition file,
# any file it includes or the options change, and not otherwise. Included by mrnxConfig.cmake
# for installed packages and by mrnx's own CMakeLists.txt when it is a subproject.
#
#   mrnx_add_datafile(<target> DEFINITION <file.def> OUTPUT <file.dat>
#                     [DEFINES SYM...] [NO_COMPRESSION] [WORKING_DIRECTORY <dir>])
#
# A relative DEFINITION or WORKING_DIRECTORY is taken from the current source folder, a
# relative OUTPUT from the current binary folder. STRFILE names resolve against
# WORKING_DIRECTORY, by default the definition file's folder. When <target> exists the data
# file is built as part of it; otherwise a target of that name that builds it is added.

function(mrnx_add_datafile target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_COMPRESSION" "DEFINITION;OUTPUT;WORKING_DIRECTORY"
    "DEFINES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "mrnx_add_datafile: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_DEFINITION OR NOT arg_OUTPUT)
    message(FATAL_ERROR "mrnx_add_datafile: DEFINITION and OUTPUT are required")
  endif()
  cmake_path(ABSOLUTE_PATH arg_DEFINITION BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    NORMALIZE OUTPUT_VARIABLE definition)
  cmake_path(ABSOLUTE_PATH arg_OUTPUT BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    NORMALIZE OUTPUT_VARIABLE output)
  if(arg_WORKING_DIRECTORY)
    cmake_path(ABSOLUTE_PATH arg_WORKING_DIRECTORY BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
      NORMALIZE OUTPUT_VARIABLE workdir)
  else()
    cmake_path(GET definition PARENT_PATH workdir)
  endif()

  # The options of both programs, in the compiler's grammar: values attached.
  set(flags "-i${definition}" "-o${output}")
  foreach(symbol IN LISTS arg_DEFINES)
    list(APPEND flags "-d${symbol}")
  endforeach()
  if(arg_NO_COMPRESSION)
    list(APPEND flags "-n")
  endif()

  # The options stamp: rewritten only when the options change, so that a changed DEFINES or
  # NO_COMPRESSION rebuilds the data file with every generator (make keeps no command lines).
  set(stamp "${output}.options")
  string(REPLACE ";" "\n" stamp_text "${flags}")
  file(CONFIGURE OUTPUT "${stamp}" CONTENT "${stamp_text}\n" @ONLY)

  set(depfile "${output}.d")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND mrnx::mrnxtool deps ${flags} "-MF${depfile}" "-MT${output}"
            "--base=${workdir}"
    COMMAND mrnx::mrnxc ${flags}
    COMMAND mrnx::mrnxtool verify "${output}"
    DEPENDS "${definition}" "${stamp}" mrnx::mrnxc mrnx::mrnxtool
    DEPFILE "${depfile}"
    WORKING_DIRECTORY "${workdir}"
    COMMENT "Compiling data file ${arg_OUTPUT} from ${arg_DEFINITION}"
    VERBATIM)

  if(TARGET ${target})
    target_sources(${target} PRIVATE "${output}")
  else()
    add_custom_target(${target} ALL DEPENDS "${output}")
  endif()
endfunction()
