# Runs the floor check on a small tree with known climbs and compares what
# it reports with the list below: every climb is found (also through a
# relative path and an indented directive), so is an include of diagram/
# into a folder it stands below, and includes that go down or sideways,
# bare includes beside the file, commented-out includes and library
# headers are not reported. Smart play-out's folders including a play-out
# manager or asking for the execution manager are reported too, and so is a
# folder that looks managers up more often than its limit allows. The tree
# is checked once by its full path and once by a path relative to the
# current folder, with the same report.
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
  "model/ looks up managers 25 times"
  "modelcheck/utlChecker.cpp includes playout/mgrRunner.h"
  "playout/ui/frmOverlay.cpp includes shell/ui/frmMain.h"
  "smv/spoReader.cpp asks for the execution manager"
  "smv/spoReader.cpp asks for the execution manager"
  "smv/spoReader.cpp includes playout/mgrRunner.h")

get_filename_component(fixture_parent "${FIXTURE}" DIRECTORY)
get_filename_component(fixture_name "${FIXTURE}" NAME)
foreach(root IN ITEMS "${FIXTURE}" "${fixture_name}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
    WORKING_DIRECTORY "${fixture_parent}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
  string(REPLACE "\n" ";" lines "${out}${err}")
  set(reported "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^floors: ([^ ]+ (includes [^:]+|lies in folder [^,]+|asks for the execution manager|looks up managers [0-9]+ times))")
      list(APPEND reported "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(SORT reported)
  if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with climbing includes (ROOT ${root}):\n${out}${err}")
  endif()
  if(NOT reported STREQUAL expected)
    string(REPLACE ";" "\n  " got "${reported}")
    string(REPLACE ";" "\n  " want "${expected}")
    message(FATAL_ERROR "the check (ROOT ${root}) reported\n  ${got}\ninstead of\n  ${want}")
  endif()
endforeach()
message("the floor check found exactly the climbs of the test tree")
