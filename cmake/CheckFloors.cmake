# Checks that the program's includes never climb. Each folder of
# Source/Korrin stands on a floor; a file includes headers of its own floor
# and of the floors below it, never of a floor above:
#
#   program   main.cpp
#   shell     the main window, the explorer, the commands, the composition root
#   subsystems  diagram, playin, playout, runs, tracing, smv, modelcheck, export
#   model     model/ and application/ (one floor: charts name application objects)
#   core      the shared services every floor above uses
#
# Files outside a ui/ folder are built into korrin_core and include no
# header of a ui/ folder (korrin_ui) on any floor.
#
# Smart play-out (smv/, modelcheck/) reads play-out's state only through
# the view play-out installs (model/IPlayoutView.h): it includes none of
# play-out's managers (playout/mgr*.h), its registry of live copies, a copy
# or its engine, and asks no singleton for the execution manager.
#
# Within the subsystems floor, diagram/ stands below playin/, playout/ and
# tracing/: the chart drawer learns what they know through its draw
# context, and no diagram file includes theirs.
#
# The model floor and the chart diagrams are handed what they read (the
# repository, the options, the selection, the managers they talk to) by
# whoever makes them, rather than looking managers up through the service
# locator: the lines of model/, application/ and diagram/ that call
# Singletons::Get< stay at or under a limit per folder.
#
#   cmake -DROOT=<path of Source/Korrin> -P CheckFloors.cmake
#
# A relative ROOT is taken from the current folder.
#
# Prints one line per climbing include, "floors: <file> includes <header>:
# <why>", and one per folder over its limit of look-ups, and fails when there
# is any. A folder that is not in the table
# below fails too: a new folder takes its floor here first (and in
# docs/architecture.md).

cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "floors: give the folder to check with -DROOT=<path of Source/Korrin>")
endif()
# The glob below lists nothing under a relative folder.
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(floor_core 1)
set(floor_model 2)
set(floor_application 2)
foreach(folder diagram playin playout runs tracing smv modelcheck export)
  set(floor_${folder} 3)
endforeach()
set(floor_shell 4)
# Files directly in the root: the program's main().
set(floor_ 5)
set(floor_names none core model subsystems shell program)
# Folders a folder of the same floor must not include.
set(stands_below_diagram playin playout tracing)

# Folders that read play-out's state through its view only, the play-out
# headers they must not include, and the text they must not hold.
set(view_readers smv modelcheck)
set(view_hidden "^playout/(mgr[^/]*|clsRunningCopies|clsLSCCopy|utlExecUtils)\\.h$")
set(view_hidden_text "Singletons::Get<[ \t]*mgrExecutionMgr[ \t]*>")

# The most lines calling the service locator in each folder (all its files,
# its ui/ folder included).
set(lookup_text "Singletons::Get<")
set(lookup_limit_model 9)
set(lookup_limit_application 18)
set(lookup_limit_diagram 7)

# The first folder of a path relative to ROOT ("" for a file in ROOT).
function(floors_folder path out)
  if(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# True when the path lies in a ui/ folder (korrin_ui).
function(floors_in_ui path out)
  if(path MATCHES "(^|/)ui/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp")
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "floors: no .h or .cpp file under ${ROOT}")
endif()
set(climbs 0)
foreach(source IN LISTS sources)
  floors_folder("${source}" folder)
  if(NOT DEFINED floor_${folder})
    message("floors: ${source} lies in folder ${folder}/, which stands on no floor: add it to cmake/CheckFloors.cmake")
    math(EXPR climbs "${climbs} + 1")
    continue()
  endif()
  set(floor ${floor_${folder}})
  if(DEFINED lookup_limit_${folder})
    file(STRINGS "${ROOT}/${source}" lookups REGEX "${lookup_text}")
    list(LENGTH lookups found)
    math(EXPR lookups_${folder} "0${lookups_${folder}} + ${found}")
  endif()
  floors_in_ui("${source}" source_ui)
  get_filename_component(dir "${source}" DIRECTORY)
  list(FIND view_readers "${folder}" view_reader)
  if(view_reader GREATER -1)
    file(STRINGS "${ROOT}/${source}" asks REGEX "${view_hidden_text}")
    foreach(ask IN LISTS asks)
      message("floors: ${source} asks for the execution manager: smart play-out reads play-out through model/IPlayoutView.h")
      math(EXPR climbs "${climbs} + 1")
    endforeach()
  endif()
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    # As the compiler looks: beside the including file first, then from
    # ROOT. A header found in neither is a library's (platform, contracts,
    # Qt) and lies below every floor.
    if(dir AND EXISTS "${ROOT}/${dir}/${header}")
      set(target "${dir}/${header}")
    elseif(NOT dir AND EXISTS "${ROOT}/${header}")
      set(target "${header}")
    elseif(header MATCHES "/" AND EXISTS "${ROOT}/${header}")
      set(target "${header}")
    else()
      continue()
    endif()
    cmake_path(NORMAL_PATH target)
    if(target MATCHES "^\\.\\./")
      continue()
    endif()
    floors_folder("${target}" target_folder)
    if(NOT DEFINED floor_${target_folder})
      continue() # reported as the file's own folder
    endif()
    set(target_floor ${floor_${target_folder}})
    floors_in_ui("${target}" target_ui)
    if(view_reader GREATER -1 AND target MATCHES "${view_hidden}")
      message("floors: ${source} includes ${target}: smart play-out reads play-out through model/IPlayoutView.h")
      math(EXPR climbs "${climbs} + 1")
    elseif(target_floor GREATER floor)
      list(GET floor_names ${floor} from)
      list(GET floor_names ${target_floor} to)
      message("floors: ${source} includes ${target}: the ${from} floor climbs to the ${to} floor")
      math(EXPR climbs "${climbs} + 1")
    elseif(target_ui AND NOT source_ui AND floor LESS 5)
      message("floors: ${source} includes ${target}: korrin_core code includes a window header of korrin_ui")
      math(EXPR climbs "${climbs} + 1")
    endif()
    if(DEFINED stands_below_${folder} AND target_folder IN_LIST stands_below_${folder})
      message("floors: ${source} includes ${target}: ${folder}/ stands below ${target_folder}/")
      math(EXPR climbs "${climbs} + 1")
    endif()
  endforeach()
endforeach()

foreach(folder model application diagram)
  if(lookups_${folder} GREATER lookup_limit_${folder})
    message("floors: ${folder}/ looks up managers ${lookups_${folder}} times (${lookup_text}), at most ${lookup_limit_${folder}}: hand them down instead")
    math(EXPR climbs "${climbs} + 1")
  endif()
endforeach()

list(LENGTH sources files)
if(climbs GREATER 0)
  message(FATAL_ERROR "floors: ${climbs} faults: includes that climb or folders over their look-ups (${files} files read)")
endif()
message("floors: no include climbs, look-ups within their limits (model ${lookups_model}, application ${lookups_application}, diagram ${lookups_diagram}; ${files} files read)")
