# Configures Korrin with KORRIN_BUILD_TESTS=OFF into a folder of its own and
# checks that the sample plug-ins Dimmer and BakeKitLib are targets there,
# as CMake's file API lists the targets of the configured build (nothing is
# compiled).
#
#   cmake -DSOURCE=<Korrin's source> -DBINARY=<scratch folder> -DGENERATOR=<generator>
#         [-DMAKE_PROGRAM=<make program>] -P SampleTargetsWithoutTests.cmake
cmake_minimum_required(VERSION 3.25)
foreach(v SOURCE BINARY GENERATOR)
  if(NOT ${v})
    message(FATAL_ERROR "sample targets: -D${v}= is missing")
  endif()
endforeach()
file(REMOVE_RECURSE "${BINARY}")
file(WRITE "${BINARY}/.cmake/api/v1/query/codemodel-v2" "")
set(make "")
if(MAKE_PROGRAM)
  set(make "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}" ${make} -DKORRIN_BUILD_TESTS=OFF
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sample targets: configuring with the tests off failed:\n${out}")
endif()
file(GLOB index "${BINARY}/.cmake/api/v1/reply/index-*.json")
if(NOT index)
  message(FATAL_ERROR "sample targets: CMake wrote no reply to the file API query")
endif()
file(READ "${index}" text)
string(JSON model GET "${text}" reply "codemodel-v2" jsonFile)
file(READ "${BINARY}/.cmake/api/v1/reply/${model}" text)
string(JSON configuration GET "${text}" configurations 0)
string(JSON count LENGTH "${configuration}" targets)
set(names "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${configuration}" targets ${i} name)
  list(APPEND names ${name})
endforeach()
foreach(target Dimmer BakeKitLib)
  if(NOT target IN_LIST names)
    message(FATAL_ERROR "sample targets: ${target} is no target of a build configured with the tests off")
  endif()
endforeach()
file(REMOVE_RECURSE "${BINARY}")
message(STATUS "sample targets: Dimmer and BakeKitLib exist with the tests off")
