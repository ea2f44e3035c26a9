# Checks that the composer tools stand on the application model they share
# with the program and on nothing else of the program: every include of a
# program header (a path under Source/Korrin, "application/repType.h") in
# the tools' folders names a header of the shared libraries
# (korrin_appmodel, korrin_appmodel_ui). The tools do not link the engine
# or the program's windows; this keeps their headers out as well.
#
#   cmake -DPROGRAM=<Source/Korrin> -DTOOLS=<folder>|<folder>... -DSHARED=<header>|<header>...
#         -P ComposerIncludes.cmake
#
# SHARED lists the shared headers relative to PROGRAM. Prints one line per
# include of another program header and fails when there is any.
cmake_minimum_required(VERSION 3.25)
foreach(v PROGRAM TOOLS SHARED)
  if(NOT ${v})
    message(FATAL_ERROR "composer includes: -D${v}= is missing")
  endif()
endforeach()
string(REPLACE "|" ";" tools "${TOOLS}")
string(REPLACE "|" ";" shared "${SHARED}")
file(GLOB program_folders LIST_DIRECTORIES true RELATIVE "${PROGRAM}" "${PROGRAM}/*")
set(folders "")
foreach(f IN LISTS program_folders)
  if(IS_DIRECTORY "${PROGRAM}/${f}")
    list(APPEND folders ${f})
  endif()
endforeach()
set(files 0)
set(faults "")
foreach(tool IN LISTS tools)
  file(GLOB_RECURSE sources "${tool}/*.h" "${tool}/*.cpp")
  foreach(source IN LISTS sources)
    math(EXPR files "${files} + 1")
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(header MATCHES "^([^/]+)/" AND CMAKE_MATCH_1 IN_LIST folders AND NOT header IN_LIST shared)
        list(APPEND faults "composer includes: ${source} includes ${header}, a header of the program outside the shared application model")
      endif()
    endforeach()
  endforeach()
endforeach()
if(files EQUAL 0)
  message(FATAL_ERROR "composer includes: no source files under ${TOOLS}")
endif()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "composer includes: ${files} files include only the shared application model")
