# Runs the floor check on a small tree with known climbs and compares what
# it reports with the list below: every climb is found (also through a
# relative path and an indented directive), so is an include of diagram/
# into a folder it stands below, and includes that go down or sideways,
# bare includes beside the file, commented-out includes and library
# headers are not reported.
#
#   cmake -DCHECK=<CheckFloors.cmake> -DFIXTURE=<tree> -P CheckFloorsTest.cmake
cmake_minimum_required(VERSION 3.25)
set(expected
  "application/repObject.cpp includes diagram/grpBox.h"
  "core/Store.cpp includes model/repThing.h"
  "diagram/grpBox.cpp includes diagram/ui/frmBoard.h"
  "diagram/grpCut.cpp includes playout/utlEngine.h"
  "diagram/ui/frmBoard.cpp includes shell/ui/frmMain.h"
  "gadgets/Gadget.cpp lies in folder gadgets/"
  "playout/ui/frmOverlay.cpp includes shell/ui/frmMain.h")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -P ${CHECK}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
string(REPLACE "\n" ";" lines "${out}${err}")
set(reported "")
foreach(line IN LISTS lines)
  if(line MATCHES "^floors: ([^ ]+ (includes [^:]+|lies in folder [^,]+))")
    list(APPEND reported "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT reported)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with climbing includes:\n${out}${err}")
endif()
if(NOT reported STREQUAL expected)
  string(REPLACE ";" "\n  " got "${reported}")
  string(REPLACE ";" "\n  " want "${expected}")
  message(FATAL_ERROR "the check reported\n  ${got}\ninstead of\n  ${want}")
endif()
message("the floor check found exactly the climbs of the test tree")
